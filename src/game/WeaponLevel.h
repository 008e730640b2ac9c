// WeaponLevel: which of the player's three weapon lines a weapon type
// belongs to and its level on that line (1 to 4, the upgrade order of the
// weapon capsules), for the heads-up display.
#pragma once

#include <cstdint>

struct WeaponLevel {
    const char* line;  // "SHOT", "MISSILE", "LASER"; the weapon's own name off the lines
    int level;         // 1..4 on a line, 0 off the lines
};

constexpr int kWeaponLevels = 4;

WeaponLevel WeaponLevelOf(int32_t weaponType);
