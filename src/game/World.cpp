// World: construction, a new game, the phase machine, stage starts, the
// schedule, score and extra lives, explosions and the bomb. The player's,
// the enemies' and the items' parts of a frame are in WorldPlayer.cpp,
// WorldEnemies.cpp and WorldItems.cpp; the snapshot in WorldSnapshot.cpp.
#include "game/World.h"

#include <algorithm>
#include <cstdint>

#include "game/EnemyControl.h"
#include "game/StageFormat.h"
#include "sound/SoundPlayer.h"
#include "sprite/SpriteCollection.h"
#include "util/Log.h"
#include "util/System.h"

namespace {

constexpr float kIntroSeconds = 1.5f;
constexpr float kStageClearSeconds = 4.0f;
constexpr float kScheduleStepSeconds = 0.38f;
constexpr float kBombSeconds = 1.5f;
constexpr float kBombDamagePerSecond = 70.0f;
constexpr int32_t kBossEndDamage = 100000;
constexpr float kEnemyStartY = -0.2f;
// A ship this many pixels wide or high explodes with a shake.
constexpr int32_t kBigShipPixels = 48;

int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

World::World() = default;

World::~World() {
    enemies.clear();
    templates.clear();
    stages.clear();
}

const SpriteCollection& World::Sprites() const {
    static const SpriteCollection kNoSprites;
    return spriteCollection != nullptr ? *spriteCollection : kNoSprites;
}

void World::PlaySound(SoundPlayer* sound, bool unlessPlaying) {
    if (sound == nullptr || (unlessPlaying && sound->IsPlaying())) {
        return;
    }
    sound->Play(0);
}

void World::PlayerGunSounds(bool fired) {
    const bool beam = player.weaponType == kWeaponBeam && player.firing == 1 && !player.dying;
    if (sounds.beam != nullptr && beam != (sounds.beam->IsPlaying() != 0)) {
        // Played once, the hum ends at the end of its loop.
        sounds.beam->Play(beam ? 1 : 0);
    }
    if (!fired || beam) {
        return;
    }
    switch (player.weaponType) {
        case kWeaponMissiles:
        case kWeaponTripleMissiles:
        case kWeaponRockets:
        case kWeaponSwarm:
            PlaySound(sounds.missile, false);
            break;
        case kWeaponLaser:
        case kWeaponLongLaser:
        case kWeaponTripleLaser:
            PlaySound(sounds.laser, false);
            break;
        default:
            PlaySound(sounds.shot, false);
            break;
    }
}

int World::LoadStage(const SpriteCollection& sprites, const WorldSounds& effectSounds,
                     ScoreRules scoreRules) {
    const String path = GetAppDir() + "Data\\Game.stg";
    StageFileDesc stageFile;
    const bool read = ReadStageFile(path, &stageFile) && !stageFile.stages.empty();
    if (!read) {
        // The game goes on without stages: the intro ends in all clear.
        WriteLog("Stage file missing, unreadable or without stages: " + path);
    }
    LoadStage(sprites, effectSounds, stageFile, scoreRules);
    return read ? 1 : 0;
}

int World::LoadStage(const SpriteCollection& sprites, const WorldSounds& effectSounds,
                     const StageFileDesc& stageFile, ScoreRules scoreRules) {
    ResetCounters();
    rules = scoreRules;
    chain.Break();
    spriteCollection = &sprites;
    sounds = effectSounds;
    // A new game owes nothing to the one played before it in this world:
    // the ship's fields that no start sets and no saved game holds (its hit
    // flash timer, its laser burst), the items and every explosion record
    // (a saved game holds only some of them, and a record keeps its clock
    // when it becomes inactive) start as in a world just made. Otherwise a
    // game, and a continued one, would play differently after another game.
    player = Ship();
    for (Item& item : items) {
        item = Item();
    }
    for (Explosion& explosion : explosions) {
        explosion = Explosion();
    }
    SetUpPlayerForGame();
    LoadStageData(stageFile);

    for (Item& item : items) {
        item.SetSprite(kItemSprite, sprites);
        item.ySpeed = 0.1f;
        item.xSpeed = 0.1f;
        item.animationIndex = 0;
    }
    return 1;
}

void World::StartAtStage(int32_t k) {
    if (k < 2 || k > StageCount()) {
        return;
    }
    // Stage k - 1's enemies stand unreleased, as after its clear, so that a
    // snapshot of the intro holds the records its stage number promises.
    stageNumber = k - 1;
    StartStage();
    skippedStage = true;
}

void World::ResetCounters() {
    skippedStage = false;
    bombClock = 0.0f;
    lives = 3;
    phase = kPhaseIntro;
    scheduleTick = 0;
    stageNumber = 0;
    score = 0;
    phaseClock = 0.0f;
    // A new game starts with no progress toward an extra life; otherwise the
    // points of the previous game would shorten the way to the first one.
    extraLifePoints = 0;
}

void World::SetUpPlayerForGame() {
    Stop(player);
    player.bombs = 3;
    player.SetSprite(kPlayerSprite, Sprites());
    ResetPlayerSpeeds();
    PlaceForEntryFlight();
    bombActive = 0;
    player.SetupGuns(kWeaponTwin, Sprites());
    for (int slot = 0; slot < player.BulletCount(); ++slot) {
        Bullet& bullet = player.BulletAt(slot);
        Stop(bullet);
        bullet.yBonusSpeed = 0.0f;
        bullet.xBonusSpeed = 0.0f;
        bullet.active = 0;
    }
    player.weaponType = kWeaponTwin;
}

void World::LoadStageData(const StageFileDesc& stageFile) {
    enemies.clear();
    stages.clear();
    templates.clear();
    const SpriteCollection& sprites = Sprites();
    for (const TemplateSlotDesc& slot : stageFile.templates) {
        if (slot.present == 0) {
            templates.push_back(nullptr);
            continue;
        }
        auto enemy = std::make_unique<EnemyShip>();
        ToEnemyShip(slot.enemy, enemy.get());
        enemy->SetSprite(enemy->spriteIndex, sprites);
        enemy->SetupGuns(enemy->weaponType, sprites);
        templates.push_back(std::move(enemy));
    }
    for (const StageDesc& desc : stageFile.stages) {
        stages.push_back(std::make_unique<StageData>(StageData::FromDesc(desc)));
    }
    stageCount = static_cast<int32_t>(stages.size());
}

const StageData* World::GetStage(int n) const {
    if (stages.empty()) {
        return nullptr;
    }
    const int last = static_cast<int>(stages.size());
    return stages[static_cast<size_t>(std::clamp(n, 1, last) - 1)].get();
}

const StageData* World::CurrentStage() const {
    if (stageNumber < 1 || stageNumber > static_cast<int32_t>(stages.size())) {
        return nullptr;
    }
    return stages[static_cast<size_t>(stageNumber - 1)].get();
}

const EnemyShip* World::Template(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(templates.size())) {
        return nullptr;
    }
    return templates[static_cast<size_t>(index)].get();
}

int World::Update(float dt) {
    switch (phase) {
        case kPhaseIntro:
            phaseClock += dt;
            if (phaseClock > kIntroSeconds) {
                if (stageNumber < stageCount) {
                    NextStage();
                    phase = kPhasePlay;
                } else {
                    phase = kPhaseAllClear;
                }
                bombClock = 0.0f;
                phaseClock = 0.0f;
            }
            break;
        case kPhasePlay:
            UpdatePlay(dt);
            break;
        case kPhaseStageClear:
            UpdateStageClear(dt);
            break;
        case kPhaseGameOver:
            phaseClock += dt;
            StepFeedback(dt);
            StepExplosions(dt);
            PlayerPass(dt);
            EnemyPass(dt);
            if (bombActive == 1) {
                BombStep(dt);
            }
            break;
        case kPhaseAllClear:
            phaseClock += dt;
            break;
        default:
            break;
    }
    return 1;
}

void World::UpdatePlay(float dt) {
    phaseClock += dt;
    tally.seconds += dt;
    StepFeedback(dt);
    StepExplosions(dt);

    if (lives > 0 && player.active == 0) {
        RespawnPlayer();
        --lives;
    }
    if (lives <= 0 && player.active == 0) {
        phase = kPhaseGameOver;
        phaseClock = 0.0f;
    }

    // The boss's end takes every other enemy with it; the stage is clear
    // when its explosion has played. A stage without a boss never clears.
    StageData* stage = stageNumber >= 1 && stageNumber <= static_cast<int32_t>(stages.size())
                           ? stages[static_cast<size_t>(stageNumber - 1)].get()
                           : nullptr;
    const int32_t boss = stage != nullptr ? stage->Boss() : -1;
    if (boss >= 0 && boss < EnemyCount()) {
        const EnemyShip& bossShip = enemies[static_cast<size_t>(boss)];
        if (bossShip.dying) {
            for (EnemyShip& enemy : enemies) {
                if (enemy.active == 1) {
                    enemy.TakeDamage(kBossEndDamage);
                }
            }
            if (bossShip.active == 0) {
                phase = kPhaseStageClear;
                phaseClock = 0.0f;
            }
        }
    }

    PlayerPass(dt);
    EnemyPass(dt);
    if (bombActive == 1) {
        BombStep(dt);
    }
    if (stage != nullptr) {
        StepSchedule(*stage);
    }
}

void World::StepSchedule(StageData& stage) {
    const int32_t checkpointCount = static_cast<int32_t>(stage.checkpoints.size());
    if (stage.checkpointCursor < 0) {
        stage.checkpointCursor = 0;
    }
    // A checkpoint that names no enemy of the stage holds nothing: it is
    // passed over.
    while (stage.checkpointCursor < checkpointCount &&
           (stage.EnemyAt(stage.checkpoints[static_cast<size_t>(stage.checkpointCursor)]) < 0 ||
            stage.checkpoints[static_cast<size_t>(stage.checkpointCursor)] >= EnemyCount())) {
        ++stage.checkpointCursor;
    }
    if (stage.checkpointCursor < checkpointCount) {
        const EnemyShip& waitFor = enemies[static_cast<size_t>(
            stage.checkpoints[static_cast<size_t>(stage.checkpointCursor)])];
        if ((waitFor.active != 1 || waitFor.dying) && phaseClock > kScheduleStepSeconds) {
            phaseClock = 0.0f;
            ++scheduleTick;
        }
        if (waitFor.dying) {
            phaseClock = 0.0f;
            ++stage.checkpointCursor;
        }
        return;
    }
    if (phaseClock > kScheduleStepSeconds) {
        phaseClock = 0.0f;
        ++scheduleTick;
    }
}

void World::UpdateStageClear(float dt) {
    phaseClock += dt;
    StepFeedback(dt);
    StepExplosions(dt);
    PlayerPass(dt);
    EnemyPass(dt);
    if (bombActive == 1) {
        BombStep(dt);
    }
    if (phaseClock > kStageClearSeconds) {
        phaseClock = 0.0f;
        if (stageNumber == stageCount) {
            bombClock = 0.0f;
            phase = kPhaseAllClear;
            AddPoints(StageBonus());
        } else {
            phase = kPhaseIntro;
        }
    }
}

int32_t World::StageBonus() const {
    return Saturate(int64_t{stageNumber} * 1000 + int64_t{lives} * 700 +
                    int64_t{player.bombs} * 300 + int64_t{player.hitPoints} * 5);
}

void World::NextStage() {
    if (stageNumber > 0 && !skippedStage) {
        AddPoints(StageBonus());
    }
    skippedStage = false;
    ++stageNumber;
    StartStage();
}

void World::BuildEnemy(const StageData& stage, int j, EnemyShip* enemy) const {
    const size_t k = static_cast<size_t>(j);
    const EnemyShip* source = Template(stage.templateIndices[k]);
    if (source == nullptr) {
        // No template to fly by: the enemy waits for ever and is never
        // released.
        *enemy = EnemyShip();
        enemy->entryTick = stage.entryTicks[k];
        enemy->entered = 1;
        enemy->active = 0;
        return;
    }
    CopyFromTemplate(*enemy, *source);
    enemy->entryTick = stage.entryTicks[k];
    enemy->homePosition = Vec2(stage.startX[k], kEnemyStartY);
    enemy->x = stage.startX[k];
    enemy->y = kEnemyStartY;
    enemy->SetSprite(enemy->spriteIndex, Sprites());
    enemy->animationIndex = 0;
}

void World::StartStage() {
    enemies.clear();
    scheduleTick = 0;
    const StageData* stage = CurrentStage();
    const int count = stage != nullptr ? stage->enemyCount : 0;
    enemies.resize(static_cast<size_t>(count));
    for (int j = 0; j < count; ++j) {
        BuildEnemy(*stage, j, &enemies[static_cast<size_t>(j)]);
    }
    for (int j = 0; j < count; ++j) {
        const int32_t leader = stage->LeaderOf(j);
        enemies[static_cast<size_t>(j)].leader =
            leader >= 0 ? &enemies[static_cast<size_t>(leader)] : nullptr;
    }

    Stop(player);
    PlaceForEntryFlight();
    player.dying = 0;
    // A ship whose explosion was still playing when the stage ended would
    // otherwise keep its death latch and could never die again.
    player.deathLatch = 0;
    bombActive = 0;
    player.firing = 0;
    for (int slot = 0; slot < player.BulletCount(); ++slot) {
        Bullet& bullet = player.BulletAt(slot);
        Stop(bullet);
        bullet.yBonusSpeed = 0.0f;
        bullet.xBonusSpeed = 0.0f;
        bullet.active = 0;
        bullet.ySpeed = 0.4f;
        bullet.xSpeed = 0.3f;
    }

    for (Item& item : items) {
        item.active = 0;
    }
    for (Explosion& explosion : explosions) {
        explosion.active = 0;
    }
    ResetFeedback();
}

void World::ResetFeedback() {
    graze.Reset(EnemyCount(), kBulletPoolSize);
    popups.Clear();
    shake.Stop();
    tally = StageTally();
}

void World::StepFeedback(float dt) {
    chain.Step(dt);
    popups.Step(dt);
    shake.Step(dt);
}

const EnemyShip* World::Boss() const {
    const StageData* stage = CurrentStage();
    const int32_t boss = stage != nullptr ? stage->Boss() : -1;
    return boss >= 0 && boss < EnemyCount() ? &enemies[static_cast<size_t>(boss)] : nullptr;
}

void World::ScoreKill(int index) {
    const EnemyShip& enemy = enemies[static_cast<size_t>(index)];
    int32_t points = enemy.scoreValue;
    if (rules == ScoreRules::Arcade) {
        points = ChainedPoints(points, chain.Kill());
    }
    AddKillPoints(points);
    ++tally.kills;
    const float cx =
        (enemy.x + static_cast<float>(enemy.width) * kUnitsPerPixelX * 0.5f) * kScreenPixelsX;
    const float cy =
        (enemy.y + static_cast<float>(enemy.height) * kUnitsPerPixelY * 0.5f) * kScreenPixelsY;
    popups.Spawn(points, cx, cy);
    if (&enemy == Boss()) {
        shake.Kick(ScreenShake::kBossBlast, 0.8f);
    } else if (enemy.width >= kBigShipPixels || enemy.height >= kBigShipPixels) {
        shake.Kick(ScreenShake::kBigBlast, 0.3f);
    }
}

void World::AddPoints(int32_t points) {
    score = Saturate(int64_t{score} + points);
    extraLifePoints = Saturate(int64_t{extraLifePoints} + points);
}

void World::AddKillPoints(int32_t points) {
    AddPoints(points);
    if (score > kScoreCap) {
        score = kScoreCap;
    }
    if (extraLifePoints > kExtraLifeStep) {
        extraLifePoints = 0;
        if (lives < kMaxLivesFromScore) {
            ++lives;
            PlaySound(sounds.life, false);
        }
    }
}

void World::SpawnExplosion(int32_t kind, float x, float y) {
    for (Explosion& explosion : explosions) {
        if (explosion.active == 0) {
            // The clock keeps the value the record had.
            explosion.active = 1;
            explosion.kind = kind;
            explosion.x = x;
            explosion.y = y;
            return;
        }
    }
}

void World::StepExplosions(float dt) {
    const SpriteObj* sprite = Sprites().GetObject(kExplosionSprite);
    for (Explosion& explosion : explosions) {
        if (explosion.active == 0) {
            continue;
        }
        const SpriteAnimation* animation =
            sprite != nullptr ? sprite->GetAnimation(explosion.kind) : nullptr;
        const float duration = animation != nullptr ? animation->Duration() : 0.0f;
        if (explosion.clock > duration) {
            explosion.active = 0;
            explosion.clock = 0.0f;
        }
        explosion.clock += dt;
    }
}

void World::BombStep(float dt) {
    if (bombClock == 0.0f) {
        shake.Kick(ScreenShake::kBomb, 0.6f);
    }
    bombClock += dt;
    if (bombClock > kBombSeconds) {
        bombClock = 0.0f;
        bombActive = 0;
    }
    // Whole points per frame; an absurd interval is held to a finite hit.
    float amount = dt * kBombDamagePerSecond;
    if (!(amount > 0.0f)) {
        amount = 0.0f;
    } else if (amount > 1.0e9f) {
        amount = 1.0e9f;
    }
    const int32_t damage = static_cast<int32_t>(amount);
    for (EnemyShip& enemy : enemies) {
        if (enemy.active == 1 && !enemy.dying) {
            enemy.TakeDamage(damage);
        }
    }
}
