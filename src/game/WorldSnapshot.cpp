// The world snapshot inside the continue file: ten counters, the five
// items, the player's ship, every enemy of the current stage and the
// explosion records the stage's enemies leave room for. All values are 4
// bytes, little-endian.
#include <vector>

#include "game/EnemyControl.h"
#include "game/World.h"
#include "util/Stream.h"

namespace {

// An item record is 92 bytes: two words that carry nothing (written as 0,
// ignored when read) around the item's fields.
bool SaveItem(OutStream& out, const Item& item) {
    return WriteInt32(out, 0) && WriteInt32(out, item.spriteIndex) &&
           WriteInt32(out, item.animationIndex) && WriteFloat(out, item.animationClock) &&
           WriteInt32(out, item.up) && WriteInt32(out, item.down) && WriteInt32(out, item.left) &&
           WriteInt32(out, item.right) && WriteInt32(out, item.active) && WriteInt32(out, 0) &&
           WriteFloat(out, item.x) && WriteFloat(out, item.y) && WriteFloat(out, item.targetX) &&
           WriteFloat(out, item.targetY) && WriteFloat(out, item.ySpeed) &&
           WriteFloat(out, item.xSpeed) && WriteInt32(out, item.width) &&
           WriteInt32(out, item.height) && WriteFloat(out, item.yBonusSpeed) &&
           WriteFloat(out, item.xBonusSpeed) && WriteInt32(out, item.itemType) &&
           WriteFloat(out, item.typeClock) && WriteInt32(out, item.spare);
}

bool LoadItem(InStream& in, Item* item) {
    int32_t ignored = 0;
    return ReadInt32(in, &ignored) && ReadInt32(in, &item->spriteIndex) &&
           ReadInt32(in, &item->animationIndex) && ReadFloat(in, &item->animationClock) &&
           ReadInt32(in, &item->up) && ReadInt32(in, &item->down) && ReadInt32(in, &item->left) &&
           ReadInt32(in, &item->right) && ReadInt32(in, &item->active) && ReadInt32(in, &ignored) &&
           ReadFloat(in, &item->x) && ReadFloat(in, &item->y) && ReadFloat(in, &item->targetX) &&
           ReadFloat(in, &item->targetY) && ReadFloat(in, &item->ySpeed) &&
           ReadFloat(in, &item->xSpeed) && ReadInt32(in, &item->width) &&
           ReadInt32(in, &item->height) && ReadFloat(in, &item->yBonusSpeed) &&
           ReadFloat(in, &item->xBonusSpeed) && ReadInt32(in, &item->itemType) &&
           ReadFloat(in, &item->typeClock) && ReadInt32(in, &item->spare);
}

bool SaveExplosion(OutStream& out, const Explosion& e) {
    return WriteInt32(out, e.active) && WriteFloat(out, e.clock) && WriteFloat(out, e.x) &&
           WriteFloat(out, e.y) && WriteInt32(out, e.kind);
}

bool LoadExplosion(InStream& in, Explosion* e) {
    return ReadInt32(in, &e->active) && ReadFloat(in, &e->clock) && ReadFloat(in, &e->x) &&
           ReadFloat(in, &e->y) && ReadInt32(in, &e->kind);
}

// Whether the play of its stage ever touched an enemy: released by the
// schedule (entered) or hit to death (dying). A record fresh from its template
// holds the template's own flags, whatever the schedule tick, so only a change
// from them counts. An enemy without a template is marked entered from the
// start yet never flies: it tells nothing.
bool EverEntered(const EnemyShip& enemy, const EnemyShip* source) {
    return source != nullptr && (enemy.entered != source->entered || enemy.dying != source->dying);
}

// A ship as a check record hashes it: its base record, the values that
// steer its play and its bullets in flight with their slots (the idle ones
// do nothing until they are fired, and are most of a ship's record).
bool SaveLiveShip(OutStream& out, const Ship& ship) {
    if (!(ship.GameObject::Save(out) && WriteInt32(out, ship.firing) &&
          WriteInt32(out, ship.dying) && WriteInt32(out, ship.hitFlash) &&
          WriteInt32(out, ship.animationState) && WriteFloat(out, ship.gunTimer) &&
          WriteInt32(out, ship.hitPoints) && WriteInt32(out, ship.bombs) &&
          WriteInt32(out, ship.weaponType) && WriteInt32(out, ship.patternStep))) {
        return false;
    }
    for (int slot = 0; slot < ship.BulletCount(); ++slot) {
        const Bullet& bullet = ship.BulletAt(slot);
        if (bullet.active != 0 && !(WriteInt32(out, slot) && bullet.Save(out))) {
            return false;
        }
    }
    return true;
}

bool KnownPhase(int32_t phase) {
    return phase == kPhaseIntro || phase == kPhasePlay || phase == kPhaseStageClear ||
           phase == kPhaseGameOver || phase == kPhaseAllClear;
}

}  // namespace

bool World::SaveHead(OutStream& out) const {
    if (!(WriteFloat(out, phaseClock) && WriteFloat(out, bombClock) &&
          WriteInt32(out, stageNumber) && WriteInt32(out, stageCount) &&
          WriteInt32(out, scheduleTick) && WriteInt32(out, lives) && WriteInt32(out, score) &&
          WriteInt32(out, bombActive) && WriteInt32(out, extraLifePoints) &&
          WriteInt32(out, phase))) {
        return false;
    }
    for (const Item& item : items) {
        if (!SaveItem(out, item)) {
            return false;
        }
    }
    return true;
}

bool World::SaveSnapshot(OutStream& out) const {
    if (!SaveHead(out) || !player.Save(out)) {
        return false;
    }
    for (const EnemyShip& enemy : enemies) {
        if (!enemy.Save(out)) {
            return false;
        }
    }
    // The records past the stage's enemy count; none with 20 or more.
    for (int i = EnemyCount(); i < kExplosionCount; ++i) {
        if (!SaveExplosion(out, explosions[i])) {
            return false;
        }
    }
    return true;
}

bool World::SaveLiveState(OutStream& out) const {
    if (!SaveHead(out) || !SaveLiveShip(out, player)) {
        return false;
    }
    for (int j = 0; j < EnemyCount(); ++j) {
        const EnemyShip& enemy = enemies[static_cast<size_t>(j)];
        if ((enemy.active != 0 || enemy.CountLiveBullets() > 0) &&
            !(WriteInt32(out, j) && SaveLiveShip(out, enemy) &&
              WriteInt32(out, enemy.movementStep) && WriteInt32(out, enemy.entered))) {
            return false;
        }
    }
    for (const Explosion& explosion : explosions) {
        if (explosion.active != 0 && !SaveExplosion(out, explosion)) {
            return false;
        }
    }
    return true;
}

bool World::LoadSnapshot(InStream& in) {
    // Everything is read into copies first, so that a snapshot that ends
    // early or belongs to other stage data leaves the world untouched.
    float newPhaseClock = 0.0f;
    float newBombClock = 0.0f;
    int32_t newStageNumber = 0;
    int32_t newStageCount = 0;
    int32_t newScheduleTick = 0;
    int32_t newLives = 0;
    int32_t newScore = 0;
    int32_t newBombActive = 0;
    int32_t newExtraLifePoints = 0;
    int32_t newPhase = 0;
    if (!(ReadFloat(in, &newPhaseClock) && ReadFloat(in, &newBombClock) &&
          ReadInt32(in, &newStageNumber) && ReadInt32(in, &newStageCount) &&
          ReadInt32(in, &newScheduleTick) && ReadInt32(in, &newLives) && ReadInt32(in, &newScore) &&
          ReadInt32(in, &newBombActive) && ReadInt32(in, &newExtraLifePoints) &&
          ReadInt32(in, &newPhase))) {
        return false;
    }
    if (newStageCount != StageCount() || newStageNumber < 0 || newStageNumber > newStageCount ||
        !KnownPhase(newPhase)) {
        return false;
    }

    Item newItems[kItemCount];
    for (int i = 0; i < kItemCount; ++i) {
        newItems[i] = items[i];  // keeps the sprite binding
        if (!LoadItem(in, &newItems[i])) {
            return false;
        }
    }

    Ship newPlayer = player;  // keeps the pool, whose records follow
    newPlayer.gunLayers.clear();
    if (!newPlayer.Load(in)) {
        return false;
    }

    const StageData* stage =
        newStageNumber >= 1 ? stages[static_cast<size_t>(newStageNumber - 1)].get() : nullptr;
    const int count = stage != nullptr ? stage->enemyCount : 0;
    std::vector<EnemyShip> newEnemies(static_cast<size_t>(count));
    bool anyEntered = false;
    for (int j = 0; j < count; ++j) {
        EnemyShip& enemy = newEnemies[static_cast<size_t>(j)];
        const EnemyShip* source = Template(stage->templateIndices[static_cast<size_t>(j)]);
        if (source != nullptr) {
            CopyFromTemplate(enemy, *source);
        }
        enemy.gunLayers.clear();
        if (!enemy.Load(in)) {
            return false;
        }
        if (source == nullptr) {
            // Without a template it never flies, whatever the record says.
            enemy.entered = 1;
            enemy.active = 0;
        }
        anyEntered = anyEntered || EverEntered(enemy, source);
    }

    Explosion newExplosions[kExplosionCount];
    for (int i = 0; i < kExplosionCount; ++i) {
        newExplosions[i] = explosions[i];
    }
    for (int i = count; i < kExplosionCount; ++i) {
        if (!LoadExplosion(in, &newExplosions[i])) {
            return false;
        }
    }

    phaseClock = newPhaseClock;
    bombClock = newBombClock;
    stageNumber = newStageNumber;
    stageCount = newStageCount;
    scheduleTick = newScheduleTick;
    lives = newLives;
    score = newScore;
    bombActive = newBombActive;
    extraLifePoints = newExtraLifePoints;
    phase = newPhase;
    // An intro names the stage before the one it leads into. After a clear
    // that stage's boss entered and was destroyed; a game started at a later
    // stage built it untouched, so it was never played and pays no bonus.
    skippedStage = newPhase == kPhaseIntro && newStageNumber >= 1 && !anyEntered;
    for (int i = 0; i < kItemCount; ++i) {
        items[i] = newItems[i];
    }
    player = newPlayer;
    enemies = std::move(newEnemies);
    for (int i = 0; i < kExplosionCount; ++i) {
        explosions[i] = newExplosions[i];
    }
    return true;
}

void World::RelinkAfterLoad() {
    const StageData* stage = CurrentStage();
    const SpriteCollection& sprites = Sprites();
    for (int j = 0; j < EnemyCount(); ++j) {
        EnemyShip& enemy = enemies[static_cast<size_t>(j)];
        const int32_t leader = stage != nullptr ? stage->LeaderOf(j) : -1;
        enemy.leader =
            leader >= 0 && leader < EnemyCount() ? &enemies[static_cast<size_t>(leader)] : nullptr;
        const EnemyShip* source =
            stage != nullptr ? Template(stage->templateIndices[static_cast<size_t>(j)]) : nullptr;
        if (source != nullptr) {
            enemy.SetSprite(source->spriteIndex, sprites);
            enemy.SetupGuns(enemy.weaponType, sprites);
        }
    }
    player.SetSprite(kPlayerSprite, sprites);
    player.SetupGuns(player.weaponType, sprites);
    // What is not in the snapshot starts afresh: the chain at x1, no marks,
    // pop-ups or shake, and the tally from this moment.
    chain.Break();
    ResetFeedback();
}
