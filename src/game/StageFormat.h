// The stage file "Data\Game.stg" as plain data: the enemy template slots and
// the stage slots, every stored value kept as the file holds it. The game
// reads a file into this form and builds its stages and templates from it;
// the data compiler fills it from text and writes it (StageWriter.h), or
// reads a file into it to print it back, and writing a read description
// gives the same bytes.
//
// File layout (4-byte little-endian integers and floats, no padding):
//   int32 T, then T template slots: int32 present flag, and when it is not 0
//   one enemy record (EnemyTemplateDesc, in the order of its fields below);
//   int32 S, then S stage slots: int32 present flag, and when it is not 0
//   one stage record (StageDesc, in the order of its fields below).
// An int list is an int32 count followed by that many 4-byte values.
#pragma once

#include <cstdint>
#include <vector>

#include "game/Weapon.h"
#include "util/String.h"

class EnemyShip;
class InStream;

// One enemy template: the enemy's save record with an empty bullet pool.
struct EnemyTemplateDesc {
    // Moving-object block (18 values).
    int32_t spriteIndex = 1;
    float x = 0.0f;
    float y = 0.0f;
    float ySpeed = 0.1f;  // units per second
    float xSpeed = 0.2f;
    float animationClock = 0.0f;
    int32_t width = 0;  // pixels; the game re-measures from the sprite
    int32_t height = 0;
    int32_t animationIndex = 0;
    float xBonusSpeed = 0.0f;
    float yBonusSpeed = 0.0f;
    int32_t up = 0;
    int32_t down = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t active = 0;
    float targetX = 0.0f;
    float targetY = 0.0f;
    // Ship block (15 values).
    int32_t firing = 0;
    int32_t deathLatch = 0;
    int32_t dying = 0;
    int32_t hitFlash = 0;
    float gunTimer = 0.0f;
    float fireInterval = 0.5f;  // seconds between shots
    int32_t hitPoints = 100;
    int32_t bombs = 3;
    int32_t reserved = 0;
    int32_t weaponType = kWeaponDrop;
    int32_t patternStep = 0;
    int32_t liveBulletCount = 0;
    int32_t bulletLimit = 15;
    int32_t animationState = 0;
    float fireDelay = 3.5f;  // stored, but enemies always fly with 3.5
    // No bullet records follow: a template's pool is empty. Then the gun
    // layers as an int list (the game rebuilds them from the sprite); at
    // most 8 entries.
    std::vector<int32_t> gunLayers;
    // Movement-pattern block (13 values).
    int32_t spare1 = 0;
    int32_t entryTick = 0;  // replaced by the stage's entry tick
    int32_t movementStep = 0;
    int32_t spare2 = 0;
    int32_t scoreValue = 15;  // points for destroying the enemy
    int32_t entered = 0;
    float leftReach = 0.1f;   // movement pattern 0's swing left of home
    float rightReach = 0.1f;  // and right of it; 0 disables the turns
    float spare3 = 0.1f;
    float spare4 = 0.1f;
    float homeX = 0.0f;
    float homeY = 0.0f;
    int32_t movementPattern = 0;  // 0..10
};

struct TemplateSlotDesc {
    int32_t present = 1;  // raw flag; 0 = empty slot, no record
    EnemyTemplateDesc enemy;
};

// One stage. The four per-enemy lists (template indices, entry ticks,
// start x, leader indices) have one entry per enemy.
struct StageDesc {
    int32_t present = 1;  // raw flag; 0 = empty slot, no record
    int32_t reserved1 = 0;
    int32_t enemyCount = 0;  // stored; the game counts the start x list
    int32_t reserved2 = 0;
    int32_t background = 0;                // animation of the sprite object named "BG"
    int32_t bossIndex = 0;                 // the enemy whose end clears the stage
    int32_t checkpointCursor = 0;          // stored; the game starts at 0
    std::vector<int32_t> checkpoints;      // enemy indices the schedule waits for
    std::vector<int32_t> templateIndices;  // per enemy: template slot
    std::vector<int32_t> entryTicks;       // per enemy: schedule tick of its entry
    std::vector<float> startX;             // per enemy: x at which it enters
    std::vector<int32_t> leaderIndices;    // per enemy: the enemy it follows
};

struct StageFileDesc {
    std::vector<TemplateSlotDesc> templates;
    std::vector<StageDesc> stages;
};

enum class StageReadResult {
    Ok,
    Malformed,     // ends early, or a count is negative, or a record is bad
    TrailingData,  // well formed, but bytes follow the last stage
};

// Parses a whole stage file into *out (replaced). On Malformed *out is left
// empty; on TrailingData it holds everything before the extra bytes. Reads
// only as far as the data reaches and allocates only for values actually
// read, so no count can make it allocate more than the stream holds.
StageReadResult ReadStages(InStream& in, StageFileDesc* out);
// Reads a stage file named by a game path; false when it cannot be opened
// or is malformed (bytes after the last stage are accepted). Logs nothing.
bool ReadStageFile(const String& path, StageFileDesc* out);

// The enemy record <-> its plain form. ToEnemyShip sets exactly the stored
// fields (the ship's bullet pool is left as it is); FromEnemyShip copies
// them back.
void ToEnemyShip(const EnemyTemplateDesc& desc, EnemyShip* ship);
void FromEnemyShip(const EnemyShip& ship, EnemyTemplateDesc* desc);
