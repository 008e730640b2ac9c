// The keywords of an enemy template's fields in the stage text, shared by
// the parser and the dumper, and the names of the movement patterns and
// weapon types. Internal to the stage compiler.
#pragma once

#include <cstdint>
#include <string>

#include "game/StageFormat.h"
#include "game/Weapon.h"

// Ties the words of the stage text to the fields of an enemy template. Each row of the two field
// tables pairs a keyword with a pointer to member, so code can walk a table, match the word and
// reach the field through `e->*member` without a branch per field. Integers and floats need
// separate tables because a pointer to member carries the field's type. Two further tables turn
// names into the numbers stored for a movement pattern or a weapon. Everything here is constant,
// and the list of gun layers stands in no table because it is not a single value.
struct StageIntField {
    const char* keyword;
    int32_t EnemyTemplateDesc::*member;
};

struct StageFloatField {
    const char* keyword;
    float EnemyTemplateDesc::*member;
};

// In the order the dump prints them: the fields a designer sets first, the
// stored run-time state last.
inline constexpr StageIntField kStageIntFields[] = {
    {"sprite", &EnemyTemplateDesc::spriteIndex},
    {"pattern", &EnemyTemplateDesc::movementPattern},
    {"weapon", &EnemyTemplateDesc::weaponType},
    {"hp", &EnemyTemplateDesc::hitPoints},
    {"score", &EnemyTemplateDesc::scoreValue},
    {"limit", &EnemyTemplateDesc::bulletLimit},
    {"width", &EnemyTemplateDesc::width},
    {"height", &EnemyTemplateDesc::height},
    {"anim", &EnemyTemplateDesc::animationIndex},
    {"up", &EnemyTemplateDesc::up},
    {"down", &EnemyTemplateDesc::down},
    {"left", &EnemyTemplateDesc::left},
    {"right", &EnemyTemplateDesc::right},
    {"active", &EnemyTemplateDesc::active},
    {"firing", &EnemyTemplateDesc::firing},
    {"deathlatch", &EnemyTemplateDesc::deathLatch},
    {"dying", &EnemyTemplateDesc::dying},
    {"hitflash", &EnemyTemplateDesc::hitFlash},
    {"bombs", &EnemyTemplateDesc::bombs},
    {"reserved", &EnemyTemplateDesc::reserved},
    {"patternstep", &EnemyTemplateDesc::patternStep},
    {"live", &EnemyTemplateDesc::liveBulletCount},
    {"state", &EnemyTemplateDesc::animationState},
    {"spare1", &EnemyTemplateDesc::spare1},
    {"entrytick", &EnemyTemplateDesc::entryTick},
    {"step", &EnemyTemplateDesc::movementStep},
    {"spare2", &EnemyTemplateDesc::spare2},
    {"entered", &EnemyTemplateDesc::entered},
};

// Two pairs of these can also be set together: the parser's speed takes yspeed then xspeed, and
// its reach takes leftreach then rightreach.
inline constexpr StageFloatField kStageFloatFields[] = {
    {"yspeed", &EnemyTemplateDesc::ySpeed},
    {"xspeed", &EnemyTemplateDesc::xSpeed},
    {"interval", &EnemyTemplateDesc::fireInterval},
    {"leftreach", &EnemyTemplateDesc::leftReach},
    {"rightreach", &EnemyTemplateDesc::rightReach},
    {"x", &EnemyTemplateDesc::x},
    {"y", &EnemyTemplateDesc::y},
    {"animclock", &EnemyTemplateDesc::animationClock},
    {"xbonus", &EnemyTemplateDesc::xBonusSpeed},
    {"ybonus", &EnemyTemplateDesc::yBonusSpeed},
    {"targetx", &EnemyTemplateDesc::targetX},
    {"targety", &EnemyTemplateDesc::targetY},
    {"guntimer", &EnemyTemplateDesc::gunTimer},
    {"firedelay", &EnemyTemplateDesc::fireDelay},
    {"spare3", &EnemyTemplateDesc::spare3},
    {"spare4", &EnemyTemplateDesc::spare4},
    {"homex", &EnemyTemplateDesc::homeX},
    {"homey", &EnemyTemplateDesc::homeY},
};

// Names a designer may write instead of the numbers.
struct StageName {
    const char* name;
    int32_t value;
};

// A name is only another spelling of its number: "pattern swoop" and "pattern 9" store the same
// value. The numbers are written out here, so a changed row changes what existing stage text
// compiles to.
inline constexpr StageName kPatternNames[] = {
    {"zigzag", 0},  {"bounce", 1}, {"circuit", 2}, {"track", 3}, {"chase", 4},   {"boss", 5},
    {"warlord", 6}, {"wander", 7}, {"veer", 8},    {"swoop", 9}, {"follow", 10},
};

// The values come from the game's own constants, so this table follows them if they are
// renumbered.
inline constexpr StageName kWeaponNames[] = {
    {"none", kWeaponNone},       {"drop", kWeaponDrop},   {"aimed", kWeaponAimed},
    {"spread", kWeaponSpread},   {"star", kWeaponStar},   {"spin", kWeaponSpin},
    {"heavy", kWeaponHeavyDrop}, {"sweep", kWeaponSweep}, {"slowsweep", kWeaponSlowSweep},
};
