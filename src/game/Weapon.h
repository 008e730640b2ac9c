// Weapon: the weapon types by name. A ship's type picks its firing pattern
// and its bullets' behaviour; the numbers are the ones stored in stage
// files and saved games, so a value never changes.
#pragma once

#include <cstdint>

enum Weapon : int32_t {
    // The player's three weapon lines, each in upgrade order: straight
    // shots (twin, rapid twin, quad, fan), missiles (rockets, missiles,
    // triple missiles, swarm), lasers (laser, long laser, triple laser,
    // beam).
    kWeaponTwin = 0,
    kWeaponRapidTwin = 1,
    kWeaponNone = 2,  // no gun
    kWeaponMissiles = 3,
    kWeaponTripleMissiles = 4,
    kWeaponRockets = 5,  // a twin shot whose bullets speed up
    kWeaponLaser = 6,
    kWeaponBeam = 7,
    // The enemies' weapons, 8 to 15, as the stage data gives them: 8 to 13
    // fire from the gun layers of the ship's sprite.
    kWeaponDrop = 8,
    kWeaponAimed = 9,
    kWeaponSpread = 10,
    kWeaponStar = 11,
    kWeaponSpin = 12,
    kWeaponHeavyDrop = 13,
    kWeaponSweep = 14,  // also on a number key for the player
    kWeaponSlowSweep = 15,
    kWeaponQuad = 16,
    kWeaponFan = 17,
    kWeaponSwarm = 18,
    kWeaponLongLaser = 19,
    kWeaponUnarmed = 20,  // no gun, like kWeaponNone
    kWeaponTripleLaser = 21,
};

// Weapon types are 0..kWeaponTypeCount-1; stored values outside that range
// fire nothing.
constexpr int32_t kWeaponTypeCount = 22;
