// Reading the stage file into its plain description, and the conversion
// between an enemy record and its plain form.
#include "game/StageFormat.h"

#include "game/EnemyShip.h"
#include "util/Stream.h"

namespace {

// An int list: a count, then that many values, read one at a time so that a
// count larger than the data fails at the end of the data.
bool ReadIntList(InStream& in, std::vector<int32_t>* values) {
    int32_t count = 0;
    // Zero is a valid count and gives an empty list. A negative count is refused, since the loop
    // would otherwise take it for an empty list and the reader would carry on.
    if (!ReadInt32(in, &count) || count < 0) {
        return false;
    }
    // Old values go only once the count is accepted. A failure further on leaves the values read
    // so far in the list, and ReadStages throws the whole description away.
    values->clear();
    for (int32_t i = 0; i < count; ++i) {
        int32_t value = 0;
        if (!ReadInt32(in, &value)) {
            return false;
        }
        values->push_back(value);
    }
    return true;
}

// The count is an int32 here too and only the values are floats, so a list of 3 takes 4 + 3 * 4 =
// 16 bytes.
bool ReadFloatList(InStream& in, std::vector<float>* values) {
    int32_t count = 0;
    if (!ReadInt32(in, &count) || count < 0) {
        return false;
    }
    values->clear();
    for (int32_t i = 0; i < count; ++i) {
        float value = 0.0f;
        if (!ReadFloat(in, &value)) {
            return false;
        }
        values->push_back(value);
    }
    return true;
}

// Loads into a temporary ship and copies its stored fields out, so desc is untouched when the load
// fails.
bool ReadEnemy(InStream& in, EnemyTemplateDesc* desc) {
    // The record is the enemy's own save record with an empty pool, so the
    // enemy class reads it.
    EnemyShip ship;
    if (!ship.Load(in)) {
        return false;
    }
    FromEnemyShip(ship, desc);
    return true;
}

bool ReadStage(InStream& in, StageDesc* stage) {
    // The && chain runs left to right and stops at the first failure, so the order of the calls is
    // the order of the values in the file and has to match WriteStage. The present flag is not
    // read here because ReadBody has already taken it. The enemy count is kept as stored and is
    // not checked against the list lengths.
    return ReadInt32(in, &stage->reserved1) && ReadInt32(in, &stage->enemyCount) &&
           ReadInt32(in, &stage->reserved2) && ReadInt32(in, &stage->background) &&
           ReadInt32(in, &stage->bossIndex) && ReadInt32(in, &stage->checkpointCursor) &&
           ReadIntList(in, &stage->checkpoints) && ReadIntList(in, &stage->templateIndices) &&
           ReadIntList(in, &stage->entryTicks) && ReadFloatList(in, &stage->startX) &&
           ReadIntList(in, &stage->leaderIndices);
}

// Appends to both lists of *out, so they must be empty on entry. On false they hold the slots read
// before the failure, which ReadStages then discards.
bool ReadBody(InStream& in, StageFileDesc* out) {
    int32_t templateCount = 0;
    if (!ReadInt32(in, &templateCount) || templateCount < 0) {
        return false;
    }
    for (int32_t i = 0; i < templateCount; ++i) {
        // A new slot for each turn, so an empty one keeps the default enemy values and nothing of
        // the slot before it.
        TemplateSlotDesc slot;
        if (!ReadInt32(in, &slot.present)) {
            return false;
        }
        // Any flag other than 0 means a record follows. The raw value is kept, so a 2 is written
        // back as 2.
        if (slot.present != 0 && !ReadEnemy(in, &slot.enemy)) {
            return false;
        }
        // Empty slots are stored too, because stages name templates by position: with slots
        // present, empty, present, the third must stay index 2.
        out->templates.push_back(std::move(slot));
    }
    int32_t stageCount = 0;
    // Data that ends right after the templates fails here, while a stage count of 0 is accepted
    // and leaves the stage list empty.
    if (!ReadInt32(in, &stageCount) || stageCount < 0) {
        return false;
    }
    for (int32_t i = 0; i < stageCount; ++i) {
        StageDesc stage;
        if (!ReadInt32(in, &stage.present)) {
            return false;
        }
        if (stage.present != 0 && !ReadStage(in, &stage)) {
            return false;
        }
        out->stages.push_back(std::move(stage));
    }
    return true;
}

}  // namespace

StageReadResult ReadStages(InStream& in, StageFileDesc* out) {
    *out = StageFileDesc();
    // ReadBody may have filled part of *out before it failed, hence the second reset.
    if (!ReadBody(in, out)) {
        *out = StageFileDesc();
        return StageReadResult::Malformed;
    }
    char extra = 0;
    // Trailing data shows only by trying to read one byte more, so when there is some, its first
    // byte is consumed from the stream.
    return in.Read(&extra, 1) > 0 ? StageReadResult::TrailingData : StageReadResult::Ok;
}

bool ReadStageFile(const String& path, StageFileDesc* out) {
    FileInStream in;
    // A file that cannot be opened leaves *out as empty as a malformed one does, so callers never
    // see what it held before.
    if (!in.Open(path)) {
        *out = StageFileDesc();
        return false;
    }
    return ReadStages(in, out) != StageReadResult::Malformed;
}

// Must stay the mirror of FromEnemyShip: a stored field missing here would be written with the
// fresh ship's value, and one missing there would be lost on reading.
void ToEnemyShip(const EnemyTemplateDesc& d, EnemyShip* s) {
    s->spriteIndex = d.spriteIndex;
    s->x = d.x;
    s->y = d.y;
    s->ySpeed = d.ySpeed;
    s->xSpeed = d.xSpeed;
    s->animationClock = d.animationClock;
    s->width = d.width;
    s->height = d.height;
    s->animationIndex = d.animationIndex;
    s->xBonusSpeed = d.xBonusSpeed;
    s->yBonusSpeed = d.yBonusSpeed;
    s->up = d.up;
    s->down = d.down;
    s->left = d.left;
    s->right = d.right;
    s->active = d.active;
    s->targetX = d.targetX;
    s->targetY = d.targetY;
    s->firing = d.firing;
    s->deathLatch = d.deathLatch;
    s->dying = d.dying;
    s->hitFlash = d.hitFlash;
    s->gunTimer = d.gunTimer;
    s->fireInterval = d.fireInterval;
    s->hitPoints = d.hitPoints;
    s->bombs = d.bombs;
    s->reserved = d.reserved;
    s->weaponType = d.weaponType;
    s->patternStep = d.patternStep;
    s->liveBulletCount = d.liveBulletCount;
    s->bulletLimit = d.bulletLimit;
    s->animationState = d.animationState;
    s->fireDelay = d.fireDelay;
    s->gunLayers = d.gunLayers;
    s->spare1 = d.spare1;
    s->entryTick = d.entryTick;
    s->movementStep = d.movementStep;
    s->spare2 = d.spare2;
    s->scoreValue = d.scoreValue;
    s->entered = d.entered;
    s->leftReach = d.leftReach;
    s->rightReach = d.rightReach;
    s->spare3 = d.spare3;
    s->spare4 = d.spare4;
    // The plain form holds the home position as two floats and the ship as one vector;
    // FromEnemyShip splits it again.
    s->homePosition = Vec2(d.homeX, d.homeY);
    s->movementPattern = d.movementPattern;
}

void FromEnemyShip(const EnemyShip& s, EnemyTemplateDesc* d) {
    d->spriteIndex = s.spriteIndex;
    d->x = s.x;
    d->y = s.y;
    d->ySpeed = s.ySpeed;
    d->xSpeed = s.xSpeed;
    d->animationClock = s.animationClock;
    d->width = s.width;
    d->height = s.height;
    d->animationIndex = s.animationIndex;
    d->xBonusSpeed = s.xBonusSpeed;
    d->yBonusSpeed = s.yBonusSpeed;
    d->up = s.up;
    d->down = s.down;
    d->left = s.left;
    d->right = s.right;
    d->active = s.active;
    d->targetX = s.targetX;
    d->targetY = s.targetY;
    d->firing = s.firing;
    d->deathLatch = s.deathLatch;
    d->dying = s.dying;
    d->hitFlash = s.hitFlash;
    d->gunTimer = s.gunTimer;
    d->fireInterval = s.fireInterval;
    d->hitPoints = s.hitPoints;
    d->bombs = s.bombs;
    d->reserved = s.reserved;
    d->weaponType = s.weaponType;
    d->patternStep = s.patternStep;
    d->liveBulletCount = s.liveBulletCount;
    d->bulletLimit = s.bulletLimit;
    d->animationState = s.animationState;
    d->fireDelay = s.fireDelay;
    d->gunLayers = s.gunLayers;
    d->spare1 = s.spare1;
    d->entryTick = s.entryTick;
    d->movementStep = s.movementStep;
    d->spare2 = s.spare2;
    d->scoreValue = s.scoreValue;
    d->entered = s.entered;
    d->leftReach = s.leftReach;
    d->rightReach = s.rightReach;
    d->spare3 = s.spare3;
    d->spare4 = s.spare4;
    d->homeX = s.homePosition.x;
    d->homeY = s.homePosition.y;
    d->movementPattern = s.movementPattern;
}
