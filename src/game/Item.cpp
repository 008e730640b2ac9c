// Item: construction, movement and type cycling, the pickup test and the
// effect of each item type on the player's ship.
#include "game/Item.h"

#include <algorithm>

#include "game/Ship.h"
#include "game/Weapon.h"
#include "sprite/SpriteAnimation.h"

namespace {

// Takes a pickup from a drawn number to its effect on the ship. Update moves an item, cycles
// weapon types and keeps its animation in step with the type; Pickup tests the item against the
// player's box, switches the item off and hands its type to ApplyItem. The type number ties the
// parts together: it selects the animation and the points, and for 0 to 2 it is also the row of
// the weapon table. Changing the enum's values therefore changes all of these.
constexpr float kTypeChangeSeconds = 1.5f;
constexpr float kAnimationLoopSeconds = 3.0f;
constexpr float kSpeedStep = 0.05f;
constexpr float kSpeedLimit = 0.4f;
constexpr int32_t kEnergyStep = 30;
constexpr int32_t kMaxHitPoints = 100;
constexpr int32_t kMaxBombs = 5;

}  // namespace

// Type 0 is a real type, the first weapon line, so a fresh item is marked as out of play by
// active, not by its type.
Item::Item() : itemType(0), typeClock(0.0f), spare(0) {
    active = 0;
    animationClock = 0.0f;
}

Item::~Item() = default;

// The tests are rising upper bounds, so their order matters. The widths are the odds out of 115: 5
// for each weapon line, 26 energy, 67 speed, 6 bomb and 1 life.
int32_t ItemTypeFromDraw(int32_t r) {
    if (r < 0) {
        return -1;
    }
    if (r <= 4) {
        return kItemWeaponLine1;
    }
    if (r <= 9) {
        return kItemWeaponLine2;
    }
    if (r <= 14) {
        return kItemWeaponLine3;
    }
    if (r <= 40) {
        return kItemEnergy;
    }
    if (r <= 107) {
        return kItemSpeed;
    }
    if (r <= 113) {
        return kItemBomb;
    }
    return r == 114 ? kItemLife : -1;
}

// Types 0 to 3 and the bomb use their own number, but speed (4) shows animation 6 and life (6)
// shows animation 4.
int32_t ItemAnimation(int32_t type) {
    switch (type) {
        case kItemWeaponLine1:
        case kItemWeaponLine2:
        case kItemWeaponLine3:
        case kItemEnergy:
            return type;
        case kItemSpeed:
            return 6;
        case kItemBomb:
            return 5;
        case kItemLife:
            return 4;
        default:
            return -1;
    }
}

int32_t ItemPoints(int32_t type) {
    if (type >= kItemWeaponLine1 && type <= kItemWeaponLine3) {
        return 120;
    }
    if (type >= kItemEnergy && type <= kItemLife) {
        // Energy gives 150, speed 200, a bomb 250 and a life 300.
        return type * 50;
    }
    return 0;
}

int32_t NextWeapon(int32_t line, int32_t weaponType) {
    // Each line climbs through four weapons and stays on the last; a
    // weapon of another line (or none) restarts at the line's first.
    static const int32_t kLines[3][5] = {
        {kWeaponTwin, kWeaponRapidTwin, kWeaponQuad, kWeaponFan, kWeaponFan},
        {kWeaponTwin, kWeaponRockets, kWeaponMissiles, kWeaponTripleMissiles, kWeaponSwarm},
        {kWeaponTwin, kWeaponLaser, kWeaponLongLaser, kWeaponTripleLaser, kWeaponBeam},
    };
    if (line < 0 || line > 2) {
        return weaponType;
    }
    const int32_t* steps = kLines[line];
    const int last = line == 0 ? 3 : 4;
    for (int i = 0; i < last; ++i) {
        if (steps[i] == weaponType) {
            return steps[i + 1];
        }
    }
    if (weaponType == steps[last]) {
        return weaponType;
    }
    return steps[1];
}

void ApplyItem(int32_t type, Ship& ship) {
    switch (type) {
        case kItemWeaponLine1:
        case kItemWeaponLine2:
        case kItemWeaponLine3:
            ship.gunTimer = 0.0f;
            // The type serves directly as the line number, which holds only while the weapon types
            // are 0 to 2.
            ship.SetWeapon(NextWeapon(type, ship.weaponType));
            break;
        case kItemEnergy:
            // Compared before adding: 69 becomes 99, while 70 or more becomes 100.
            ship.hitPoints = ship.hitPoints < kMaxHitPoints - kEnergyStep
                                 ? ship.hitPoints + kEnergyStep
                                 : kMaxHitPoints;
            break;
        case kItemSpeed:
            ship.yBonusSpeed = std::min(ship.yBonusSpeed + kSpeedStep, kSpeedLimit);
            ship.xBonusSpeed = std::min(ship.xBonusSpeed + kSpeedStep, kSpeedLimit);
            break;
        case kItemBomb:
            ship.bombs = ship.bombs < kMaxBombs ? ship.bombs + 1 : kMaxBombs;
            break;
        default:
            break;
    }
}

void Item::Update(float dt) {
    typeClock += dt;
    if (typeClock > kTypeChangeSeconds) {
        typeClock = 0.0f;
        // The clock restarts for other types too, but only weapon lines move on, 2 wrapping to 0.
        if (itemType >= kItemWeaponLine1 && itemType <= kItemWeaponLine3) {
            itemType = (itemType + 1) % 3;
        }
    }
    const int32_t animation = ItemAnimation(itemType);
    if (animation >= 0) {
        animationIndex = animation;
    }
    animationClock += dt;
    if (animationClock > kAnimationLoopSeconds) {
        animationClock = 0.0f;
    }

    const float widthUnits = static_cast<float>(width) * kUnitsPerPixelX;
    const float xStep = (xBonusSpeed + xSpeed) * dt;
    if (left && x + xStep > 0.0f) {
        x -= xStep;
    } else {
        // Also runs for an item already flying right, which keeps right set. An item that turns
        // here can step right in this same frame; one that turns at the right edge waits for the
        // next.
        right = 1;
        left = 0;
    }
    if (right) {
        if (widthUnits + x + xStep < 1.0f) {
            x += xStep;
        } else {
            right = 0;
            left = 1;
        }
    }
    // The lower edge is measured with the width in horizontal units, as for
    // ships.
    const float yStep = (yBonusSpeed + ySpeed) * dt;
    if (up && y + yStep > 0.0f) {
        y -= yStep;
    } else {
        down = 1;
        up = 0;
    }
    if (down) {
        if (widthUnits + y + yStep < 1.0f) {
            y += yStep;
        } else {
            down = 0;
            up = 1;
        }
    }
}

int Item::Pickup(Ship& player) {
    const SpriteAnimation* animation = player.CurrentAnimation();
    if (animation == nullptr) {
        return -1;
    }
    Rect bounds;
    animation->Bounds(player.animationClock, &bounds);
    // The animation's box is relative to the ship, so it is shifted by the ship's pixel position
    // before the test.
    const int32_t px = PixelX(player.x);
    const int32_t py = PixelY(player.y);
    if (!OverlapsBox(bounds.Left() + px, bounds.Top() + py, bounds.Right() + px,
                     bounds.Bottom() + py)) {
        return -1;
    }
    active = 0;
    ApplyItem(itemType, player);
    return itemType;
}
