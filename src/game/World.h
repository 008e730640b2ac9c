// World: everything that exists while a game is played: the stages and
// enemy templates from "Data\Game.stg", the player's ship, the enemies of
// the current stage, five items, twenty explosions, score, lives and the
// bomb. It runs one frame at a time by phase (intro, play, stage clear,
// game over, all clear) and never draws or reads input itself: the gameplay
// screen draws what it holds and writes the player's flags and the bomb.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/Chain.h"
#include "game/EnemyShip.h"
#include "game/Graze.h"
#include "game/Item.h"
#include "game/ScorePopups.h"
#include "game/ScoreRules.h"
#include "game/ScreenShake.h"
#include "game/Ship.h"
#include "game/StageData.h"
#include "game/StageTally.h"
#include "sprite/SpriteAnimation.h"

class InStream;
class OutStream;
class SoundPlayer;
class SpriteCollection;
struct StageFileDesc;

// The world phases.
enum WorldPhase : int32_t {
    kPhaseIntro = 1,
    kPhasePlay = 2,
    kPhaseStageClear = 3,
    kPhaseGameOver = 4,
    kPhaseAllClear = 6,
};

constexpr int kExplosionCount = 20;
constexpr int kItemCount = 5;
// Sprite collection entries the world binds.
constexpr int32_t kPlayerSprite = 0;
constexpr int32_t kItemSprite = 27;
constexpr int32_t kExplosionSprite = 23;  // explosions are its animations
// Explosion kinds (animations of the explosion sprite).
constexpr int32_t kExplosionSpark = 9;
constexpr int32_t kExplosionBlast = 10;
constexpr int32_t kExplosionBeam = 16;

constexpr int32_t kScoreCap = 999999;
constexpr int32_t kExtraLifeStep = 15000;  // more than this many points give a life
constexpr int32_t kMaxLivesFromScore = 9;

// The sound players the world plays its effects on; not owned. A null one
// stays silent (all are null while sound is switched off).
struct WorldSounds {
    SoundPlayer* explosion = nullptr;
    SoundPlayer* damage = nullptr;
    SoundPlayer* pickup = nullptr;
    // The player's volleys by weapon line (straight shots, missiles,
    // lasers), and the beam's hum while it fires.
    SoundPlayer* shot = nullptr;
    SoundPlayer* missile = nullptr;
    SoundPlayer* laser = nullptr;
    SoundPlayer* beam = nullptr;
    SoundPlayer* bossDeath = nullptr;  // the boss starts dying
    SoundPlayer* lost = nullptr;       // the player's ship starts dying
    SoundPlayer* life = nullptr;       // an extra life, from points or a capsule
    SoundPlayer* item = nullptr;       // a capsule appears
};

struct Explosion {
    int32_t active = 0;
    int32_t kind = 0;    // animation of the explosion sprite
    float clock = 0.0f;  // seconds
    float x = 0.0f;      // screen units
    float y = 0.0f;
};

class World {
public:
    World();
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Starts a new game: counters, the player, the stages and templates read
    // from GetAppDir() + "Data\Game.stg" (a missing or unreadable file gives
    // a game without stages, which goes from the intro to all clear), the
    // items. The sprites bind the player, the enemies, the items and the
    // explosions, and the sounds play the effects; both are kept, not
    // owned, and must outlive the game. The game is scored by `rules`
    // until the next LoadStage. Returns 1, or 0 (logged) when the stage
    // file could not be read or holds no stages.
    int LoadStage(const SpriteCollection& sprites, const WorldSounds& sounds,
                  ScoreRules rules = ScoreRules::Classic);
    // The same with stage data already read (tests, fuzzing).
    int LoadStage(const SpriteCollection& sprites, const WorldSounds& sounds,
                  const StageFileDesc& stageFile, ScoreRules rules = ScoreRules::Classic);
    // Makes the game LoadStage has just begun start at stage k (1 to the
    // stage count; any other value keeps stage 1): its intro leads into
    // stage k, and the stages before it give no bonus. The world then looks
    // as it does at the intro after stage k - 1 was cleared.
    void StartAtStage(int32_t k);

    // One frame of the current phase. Returns 1.
    int Update(float dt);
    // Adds the bonus of the stage just finished (if any, and if it was
    // played), then starts the next stage.
    void NextStage();
    // Builds the enemies of the current stage and resets the player, the
    // bullets, items and explosions for it.
    void StartStage();
    // Stage n (1-based): 0 or less gives the first, above the count the
    // last. Null when no stages are loaded.
    const StageData* GetStage(int n) const;

    // The world snapshot inside the continue file. LoadSnapshot fails (and
    // leaves the world as it was) when the data ends early or does not fit
    // the loaded stages; RelinkAfterLoad must follow a successful load.
    bool SaveSnapshot(OutStream& out) const;
    // What a replay's check records hash: the snapshot's counters and
    // items, and of the player and of each enemy in play (active, or with
    // shots still flying) the base record, the values that steer its play
    // and its bullets in flight. An enemy not yet released, or gone with its
    // shots, and the idle bullets are left out: they do not change until
    // they come into play, and leaving them out keeps a check cheap however
    // many enemies a stage has.
    bool SaveLiveState(OutStream& out) const;
    bool LoadSnapshot(InStream& in);
    void RelinkAfterLoad();

    // The stage that the enemy array was built for; null before the first.
    const StageData* CurrentStage() const;
    // The enemies of the current stage, index order; count 0 before the first.
    EnemyShip* Enemies() { return enemies.empty() ? nullptr : enemies.data(); }
    const EnemyShip* Enemies() const { return enemies.empty() ? nullptr : enemies.data(); }
    int EnemyCount() const { return static_cast<int>(enemies.size()); }
    // The template in slot `index`; null for an empty slot or out of range.
    const EnemyShip* Template(int32_t index) const;
    int TemplateCount() const { return static_cast<int>(templates.size()); }
    int StageCount() const { return static_cast<int>(stages.size()); }

    // The stage bonus with the current values.
    int32_t StageBonus() const;
    // Points for a destroyed enemy: added, then the score cap and the
    // extra-life check.
    void AddKillPoints(int32_t points);
    // Points without those checks (item pickups, the stage bonus).
    void AddPoints(int32_t points);
    // Enemy `index` has just been destroyed: its points (times the chain
    // under the arcade rules), a pop-up, the tally and, for a big ship, a
    // shake.
    void ScoreKill(int index);
    // The boss of the current stage; null when the stage has none.
    const EnemyShip* Boss() const;
    // The first free explosion record starts at (x, y); none when all 20
    // are in use.
    void SpawnExplosion(int32_t kind, float x, float y);
    // An item may appear where enemy `index` was destroyed.
    void DropItem(int index);

    // The passes of one frame (phases 2 to 4), in the order Update runs them.
    void StepExplosions(float dt);
    void PlayerPass(float dt);
    void EnemyPass(float dt);
    void BombStep(float dt);

    // The sprites LoadStage was given; an empty collection before.
    const SpriteCollection& Sprites() const;

    Explosion explosions[kExplosionCount];
    const SpriteCollection* spriteCollection = nullptr;  // not owned; null before LoadStage
    WorldSounds sounds;
    float phaseClock = 0.0f;  // seconds in the current phase step
    float bombClock = 0.0f;   // seconds since the bomb went off
    int32_t stageNumber = 0;  // 1-based stage being played; 0 before the first
    int32_t stageCount = 1;
    int32_t scheduleTick = 0;  // enemy release counter of the current stage
    int32_t lives = 3;         // spare ships
    int32_t score = 0;
    int32_t bombActive = 0;
    int32_t phase = kPhaseIntro;
    int32_t extraLifePoints = 0;  // points since the last extra life
    std::vector<std::unique_ptr<StageData>> stages;
    std::vector<std::unique_ptr<EnemyShip>> templates;  // entries may be null
    Ship player;
    std::vector<EnemyShip> enemies;  // built per stage; never resized in between
    Item items[kItemCount];

    // Not part of the snapshot: the rules this game is scored by, the
    // arcade rules' chain and graze marks, and what the screen shows of the
    // play (pop-ups, the shake, the stage's tally).
    ScoreRules rules = ScoreRules::Classic;
    Chain chain;
    Graze graze;
    ScorePopups popups;
    ScreenShake shake;
    StageTally tally;

private:
    void ResetCounters();
    // The snapshot's ten counters and the items.
    bool SaveHead(OutStream& out) const;
    void SetUpPlayerForGame();
    void LoadStageData(const StageFileDesc& stageFile);
    void UpdatePlay(float dt);
    void UpdateStageClear(float dt);
    void StepSchedule(StageData& stage);
    void RespawnPlayer();
    // The player at the start of its entry flight: below the screen with
    // full hit points, flying up, unhurtable until it has entered.
    void PlaceForEntryFlight();
    // The player's base and bonus speeds of a new ship.
    void ResetPlayerSpeeds();
    void PlayerBullets(float dt);
    // Enemy j's hit area for its current animation and clock.
    void RefreshHitArea(int j);
    void PlayerContact();
    void ItemPass(float dt);
    void EnemyBullets(int index, float dt);
    // The frame's parts that only the screen sees and the chain's window.
    void StepFeedback(float dt);
    // The per-stage feedback state for a stage just built or loaded.
    void ResetFeedback();
    void ReleaseEnemy(EnemyShip& enemy);
    // Builds enemy j of a stage from its template; an enemy without a
    // template is marked entered and inactive, so it is never released.
    void BuildEnemy(const StageData& stage, int j, EnemyShip* enemy) const;
    void PlaySound(SoundPlayer* sound, bool unlessPlaying);
    // The sound of the volley the player's gun just fired, by its weapon
    // line; the beam's hum runs while the beam fires and ends after it.
    void PlayerGunSounds(bool fired);

    // Set by StartAtStage until the stage chosen begins: the stage before it
    // was never played, so NextStage adds no bonus for it. Not part of the
    // snapshot: LoadSnapshot sets it again for an intro whose stage has no
    // enemy the play ever touched.
    bool skippedStage = false;
    // Scratch of the player's bullet pass: one entry per enemy, kept so that
    // it is allocated only when a stage has more enemies than any before.
    std::vector<HitArea> hitAreas;
};
