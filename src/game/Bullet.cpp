// Bullet: the per-type behaviour step, the motion with edge removal and the
// save record. The hit tests are in Collision.cpp.
#include "game/Bullet.h"

#include "game/Weapon.h"
#include "util/Stream.h"

// Steps a bullet in two stages: BehaviourStep sets damage, animation and bonus speeds from
// weaponType, then Move applies speed plus bonus along whichever of the four direction flags are
// set. HomingStep and SwarmStep therefore bend the path in the same step that changes the bonus.
// The homing target arrives from outside: the enemy hit test writes targetIndex and target, and a
// later HomingStep reads them through Target(). Clearing active and the flags ends a flight,
// either at a screen edge or on a hit.
Bullet::Bullet()
    : spare(0), damage(0), targetIndex(-1), target(nullptr), weaponType(0), homingLock(0) {}

Bullet::~Bullet() = default;

bool Bullet::Save(OutStream& out) const {
    return GameObject::Save(out) && WriteInt32(out, spare) && WriteInt32(out, damage) &&
           WriteInt32(out, targetIndex) && WriteInt32(out, weaponType) &&
           WriteInt32(out, targetIndex);
}

bool Bullet::Load(InStream& in) {
    // The record holds an index but no address, so a pointer from before the load must not be
    // paired with the index read here. Homing sees no target until the next enemy hit test renews
    // it.
    target = nullptr;
    return GameObject::Load(in) && ReadInt32(in, &spare) && ReadInt32(in, &damage) &&
           ReadInt32(in, &targetIndex) && ReadInt32(in, &weaponType) && ReadInt32(in, &targetIndex);
}

// The enemy hit test does not spend these types, so they stay active and can hit again on a later
// frame.
bool PassesThroughEnemies(int32_t type) {
    return type == kWeaponLaser || type == kWeaponLongLaser || type == kWeaponTripleLaser ||
           type == kWeaponSweep;
}

void Bullet::Remove() {
    homingLock = 0;
    active = 0;
    animationClock = 0.0f;
    spare = 0;
    // This alone drops the target: the old pointer stays in place, but Target() returns null for a
    // negative index.
    targetIndex = -1;
    yBonusSpeed = 0.0f;
    xBonusSpeed = 0.0f;
    up = down = left = right = 0;
}

// The target index is not touched here; both hit tests set it to -1 before they call this.
void Bullet::Spend() {
    homingLock = 0;
    up = down = left = right = 0;
    active = 0;
}

const GameObject* Bullet::Target() const {
    return targetIndex >= 0 ? target : nullptr;
}

void Bullet::HomingStep(float dt) {
    damage = 20;
    const float a = 2.0f * dt;
    yBonusSpeed += a;
    // Zero means no sideways drift, so it must not start growing. Finding a target sets the bonus
    // back to zero, which also keeps the turn below from running a second time. A drift that
    // starts at -0.25 passes 0.07 after about 0.16 seconds.
    if (xBonusSpeed != 0.0f) {
        xBonusSpeed += a;
    }
    if (yBonusSpeed > 0.5f) {
        yBonusSpeed = 0.5f;
    }
    // The sideways drift is over: fly straight until a target is known, then
    // turn toward it once and keep that side.
    if (xBonusSpeed > 0.07f) {
        left = 0;
        right = 0;
        if (const GameObject* homingTarget = Target()) {
            xBonusSpeed = 0.0f;
            homingLock = 1;
            if (xSpeed != 0.0f) {
                const int64_t tx = PixelX(homingTarget->x);
                const int64_t centre = int64_t{width} / 2 + PixelX(x);
                // Steers only when the centre lies outside the target's middle part. For a target
                // at pixel 100 that is 40 wide, a centre below 105 turns right, one above 135
                // turns left, and anything between flies straight on.
                if (centre < tx + 5) {
                    right = 1;
                } else if (centre > tx + homingTarget->width - 5) {
                    left = 1;
                }
            }
        }
    }
    // The last matching test wins, so a sideways flag overrides up: up and right together end on
    // animation 3.
    if (up) {
        animationIndex = 1;
    }
    if (left) {
        animationIndex = 2;
    }
    if (right) {
        animationIndex = 3;
    }
}

void Bullet::SwarmStep(float dt) {
    damage = 20;
    animationIndex = 1;
    const float a = 0.6f * dt;
    yBonusSpeed += a;
    // Until yBonusSpeed passes 0.03, which takes 0.05 seconds from zero, the animation is the one
    // the opposite flag uses later and xBonusSpeed stays as it is. After that the sideways bonus
    // grows too.
    if (right) {
        if (yBonusSpeed > 0.03f) {
            animationIndex = 3;
            xBonusSpeed += a;
        } else {
            animationIndex = 2;
        }
    }
    if (left) {
        if (yBonusSpeed > 0.03f) {
            xBonusSpeed += a;
            animationIndex = 2;
        } else {
            animationIndex = 3;
        }
    }
}

void Bullet::BehaviourStep(float dt) {
    switch (weaponType) {
        case kWeaponTwin:
        case kWeaponQuad:
            damage = 7;
            animationIndex = 0;
            break;
        case kWeaponRapidTwin:
            damage = 9;
            animationIndex = 0;
            break;
        case kWeaponMissiles:
        case kWeaponTripleMissiles:
            HomingStep(dt);
            break;
        case kWeaponRockets:
            damage = 15;
            animationIndex = 1;
            yBonusSpeed += 1.2f * dt;
            break;
        case kWeaponLaser:
        case kWeaponLongLaser:
        case kWeaponTripleLaser:
            // Lasers hit every frame they overlap, so their damage scales
            // with the frame time.
            damage = TruncateClamped(dt * 125.0f);
            animationIndex = 4;
            break;
        case kWeaponBeam:
            damage = 12;
            animationIndex = 15;
            break;
        case kWeaponDrop:
            damage = 5;
            animationIndex = 12;
            break;
        case kWeaponAimed:
            damage = 7;
            animationIndex = 12;
            break;
        case kWeaponSpread:
            damage = 9;
            animationIndex = 11;
            break;
        case kWeaponStar:
            damage = 10;
            animationIndex = 12;
            break;
        case kWeaponSpin:
            damage = 12;
            animationIndex = 11;
            break;
        case kWeaponHeavyDrop:
            damage = 17;
            animationIndex = 14;
            break;
        case kWeaponSweep:
            damage = 1;
            animationIndex = 4;
            break;
        case kWeaponSlowSweep:
            damage = 14;
            animationIndex = 4;
            break;
        case kWeaponFan:
            damage = 12;
            animationIndex = 0;
            break;
        case kWeaponSwarm:
            SwarmStep(dt);
            break;
        default:
            // Types without bullets of their own keep their animation and size.
            damage = 3;
            return;
    }
    // Runs after the switch because the size follows the animation chosen there, and the edge
    // tests in Move depend on width and height.
    RefreshSize();
}

void Bullet::Move(float dt) {
    BehaviourStep(dt);
    animationClock += dt;
    // A negative sum of speed and bonus moves the bullet against its flag.
    if (up) {
        y -= (yBonusSpeed + ySpeed) * dt;
        // Position is the top-left corner in screen units, so the pixel height is converted and
        // added: the bullet goes only once its bottom edge is above the screen. Down and right
        // need no size, since there the leading corner passing 1.0 already means the whole bullet
        // is out. Remove clears the flags, so the branches after it are skipped.
        if (y + static_cast<float>(height) * kUnitsPerPixelY < 0.0f) {
            Remove();
        }
    }
    if (left) {
        x -= (xBonusSpeed + xSpeed) * dt;
        if (x + static_cast<float>(width) * kUnitsPerPixelX < 0.0f) {
            Remove();
        }
    }
    if (down) {
        y += (yBonusSpeed + ySpeed) * dt;
        if (y > 1.0f) {
            Remove();
        }
    }
    if (right) {
        x += (xBonusSpeed + xSpeed) * dt;
        if (x > 1.0f) {
            Remove();
        }
    }
}
