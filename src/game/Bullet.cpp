// Bullet: the per-type behaviour step, the motion with edge removal, the two
// hit tests and the save record.
#include "game/Bullet.h"

#include <algorithm>

#include "game/EnemyShip.h"
#include "game/Ship.h"
#include "sprite/SpriteAnimation.h"
#include "util/Stream.h"

Bullet::Bullet()
    : spare(0),
      damage(0),
      targetIndex(-1),
      targetList(nullptr),
      targetCount(0),
      weaponType(0),
      homingLock(0) {}

Bullet::~Bullet() = default;

bool Bullet::Save(OutStream& out) const {
    return GameObject::Save(out) && WriteInt32(out, spare) && WriteInt32(out, damage) &&
           WriteInt32(out, targetIndex) && WriteInt32(out, weaponType) &&
           WriteInt32(out, targetIndex);
}

bool Bullet::Load(InStream& in) {
    return GameObject::Load(in) && ReadInt32(in, &spare) && ReadInt32(in, &damage) &&
           ReadInt32(in, &targetIndex) && ReadInt32(in, &weaponType) && ReadInt32(in, &targetIndex);
}

namespace {

constexpr int kProbeCount = 5;

}  // namespace

bool PassesThroughEnemies(int32_t type) {
    return type == 6 || type == 19 || type == 21 || type == 14;
}

void Bullet::Remove() {
    homingLock = 0;
    active = 0;
    animationClock = 0.0f;
    spare = 0;
    targetIndex = -1;
    yBonusSpeed = 0.0f;
    xBonusSpeed = 0.0f;
    up = down = left = right = 0;
}

const EnemyShip* Bullet::Target() const {
    if (targetIndex < 0 || targetList == nullptr || targetIndex >= targetCount) {
        return nullptr;
    }
    return &targetList[targetIndex];
}

void Bullet::HomingStep(float dt) {
    damage = 20;
    const float a = 2.0f * dt;
    yBonusSpeed += a;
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
        if (const EnemyShip* target = Target()) {
            xBonusSpeed = 0.0f;
            homingLock = 1;
            if (xSpeed != 0.0f) {
                const int64_t tx = PixelX(target->x);
                const int64_t centre = int64_t{width} / 2 + PixelX(x);
                if (centre < tx + 5) {
                    right = 1;
                } else if (centre > tx + target->width - 5) {
                    left = 1;
                }
            }
        }
    }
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
        case 0:
        case 16:
            damage = 7;
            animationIndex = 0;
            break;
        case 1:
            damage = 9;
            animationIndex = 0;
            break;
        case 3:
        case 4:
            HomingStep(dt);
            break;
        case 5:
            damage = 15;
            animationIndex = 1;
            yBonusSpeed += 1.2f * dt;
            break;
        case 6:
        case 19:
        case 21:
            // Lasers hit every frame they overlap, so their damage scales
            // with the frame time.
            damage = TruncateClamped(dt * 125.0f);
            animationIndex = 4;
            break;
        case 7:
            damage = 12;
            animationIndex = 15;
            break;
        case 8:
            damage = 5;
            animationIndex = 12;
            break;
        case 9:
            damage = 7;
            animationIndex = 12;
            break;
        case 10:
            damage = 9;
            animationIndex = 11;
            break;
        case 11:
            damage = 10;
            animationIndex = 12;
            break;
        case 12:
            damage = 12;
            animationIndex = 11;
            break;
        case 13:
            damage = 17;
            animationIndex = 14;
            break;
        case 14:
            damage = 1;
            animationIndex = 4;
            break;
        case 15:
            damage = 14;
            animationIndex = 4;
            break;
        case 17:
            damage = 12;
            animationIndex = 0;
            break;
        case 18:
            SwarmStep(dt);
            break;
        default:
            // Types without bullets of their own keep their animation and size.
            damage = 3;
            return;
    }
    RefreshSize();
}

void Bullet::Move(float dt) {
    BehaviourStep(dt);
    animationClock += dt;
    // A negative sum of speed and bonus moves the bullet against its flag.
    if (up) {
        y -= (yBonusSpeed + ySpeed) * dt;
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

int Bullet::HitEnemies(EnemyShip* enemies, int count) {
    return HitEnemies(enemies, count, nullptr);
}

int Bullet::HitEnemies(EnemyShip* enemies, int count, const HitArea* areas) {
    targetList = enemies;
    targetCount = enemies != nullptr && count > 0 ? count : 0;
    if (targetIndex >= targetCount) {
        targetIndex = -1;
    }
    if (targetIndex == -1) {
        // The nearest live enemy, bottom centre to the bullet's top centre;
        // the lowest index wins a tie.
        const Vec2 top(x + static_cast<float>(width) * kUnitsPerPixelX * 0.5f, y);
        float best = 100000.0f;
        for (int i = 0; i < targetCount; ++i) {
            const EnemyShip& enemy = enemies[i];
            if (!enemy.active || enemy.dying) {
                continue;
            }
            const Vec2 bottom(enemy.x + static_cast<float>(enemy.width) * kUnitsPerPixelX * 0.5f,
                              enemy.y + static_cast<float>(enemy.height) * kUnitsPerPixelY);
            const float distance = AimDistance(bottom, top);
            if (distance < best) {
                best = distance;
                targetIndex = i;
            }
        }
    }

    // Five probe points on the bullet's vertical centre line.
    // Whole pixels, summed as floats: exact on screen, and no overflow on a
    // damaged record.
    const float px = static_cast<float>(width / 2) + static_cast<float>(PixelX(x));
    const float by = static_cast<float>(PixelY(y));
    const float h = static_cast<float>(height);
    const Vec2 probes[kProbeCount] = {Vec2(px, by), Vec2(px, by + static_cast<float>(height / 2)),
                                      Vec2(px, by + h), Vec2(px, by + 1.0f),
                                      Vec2(px, by + h - 1.0f)};
    // The span they cover, for passing over enemies whose hit area is away.
    Vec2 low = probes[0];
    Vec2 high = probes[0];
    for (const Vec2& probe : probes) {
        low.y = std::min(low.y, probe.y);
        high.y = std::max(high.y, probe.y);
    }
    for (int i = 0; i < targetCount; ++i) {
        const EnemyShip& enemy = enemies[i];
        if (!enemy.active || enemy.dying) {
            continue;
        }
        const SpriteAnimation* animation = enemy.CurrentAnimation();
        if (animation == nullptr) {
            continue;
        }
        const Vec2 origin(static_cast<float>(PixelX(enemy.x)), static_cast<float>(PixelY(enemy.y)));
        if (areas != nullptr && !areas[i].MayHit(low, high, origin)) {
            continue;
        }
        if (animation->HitsAny(probes, kProbeCount, origin, enemy.animationClock, 0)) {
            targetIndex = -1;
            if (!PassesThroughEnemies(weaponType)) {
                homingLock = 0;
                up = down = left = right = 0;
                active = 0;
            }
            return i;
        }
    }
    return -1;
}

int Bullet::HitPlayer(const Ship& player) {
    if (player.animationState == kShipEntering || !player.active || player.dying) {
        return -1;
    }
    // The hit box leaves out 10 pixels at either side and 15 at the bottom.
    const int32_t boxLeft = PixelX(player.x) + 10;
    const int32_t boxTop = PixelY(player.y);
    const int32_t boxRight =
        TruncateClamped(player.x * kScreenPixelsX + static_cast<float>(player.width)) - 10;
    const int32_t boxBottom =
        TruncateClamped(player.y * kScreenPixelsY + static_cast<float>(player.height)) - 15;
    if (!OverlapsBox(boxLeft, boxTop, boxRight, boxBottom)) {
        return -1;
    }
    targetIndex = -1;
    if (weaponType != 6) {
        homingLock = 0;
        up = down = left = right = 0;
        active = 0;
    }
    return 0;
}
