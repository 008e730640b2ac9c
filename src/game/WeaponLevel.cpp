// WeaponLevel: the weapon lines in upgrade order.
#include "game/WeaponLevel.h"

#include "game/Weapon.h"

namespace {

// The place in types gives the level: index 0 is level 1.
struct Line {
    const char* name;
    int32_t types[kWeaponLevels];
};
constexpr Line kLines[] = {
    {"SHOT", {kWeaponTwin, kWeaponRapidTwin, kWeaponQuad, kWeaponFan}},
    {"MISSILE", {kWeaponRockets, kWeaponMissiles, kWeaponTripleMissiles, kWeaponSwarm}},
    {"LASER", {kWeaponLaser, kWeaponLongLaser, kWeaponTripleLaser, kWeaponBeam}},
};

}  // namespace

WeaponLevel WeaponLevelOf(int32_t weaponType) {
    for (const Line& line : kLines) {
        for (int i = 0; i < kWeaponLevels; ++i) {
            if (line.types[i] == weaponType) {
                // The numbers do not follow the upgrade order: kWeaponRockets is 5 but stands
                // first on its line, so it gives MISSILE level 1.
                return WeaponLevel{line.name, i + 1};
            }
        }
    }
    if (weaponType == kWeaponSweep || weaponType == kWeaponSlowSweep) {
        return WeaponLevel{"SWEEP", 0};
    }
    // Also reached by types outside the known range.
    return WeaponLevel{"NONE", 0};
}
