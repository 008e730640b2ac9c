// Collision: the bullet-against-ship hit tests, and the Bullet members that
// forward to them.
#include "game/Collision.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "game/Weapon.h"

namespace {

constexpr int kProbeCount = 5;

// Among the live enemies, the one whose bottom centre is nearest to the
// bullet's top centre; the lowest index wins a tie. -1 when none is live.
int NearestEnemy(const Bullet& bullet, std::span<const EnemyShip> enemies) {
    const Vec2 top(bullet.x + static_cast<float>(bullet.width) * kUnitsPerPixelX * 0.5f, bullet.y);
    float best = 100000.0f;
    int nearest = -1;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const EnemyShip& enemy = enemies[i];
        if (!enemy.active || enemy.dying) {
            continue;
        }
        const Vec2 bottom(enemy.x + static_cast<float>(enemy.width) * kUnitsPerPixelX * 0.5f,
                          enemy.y + static_cast<float>(enemy.height) * kUnitsPerPixelY);
        const float distance = AimDistance(bottom, top);
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

}  // namespace

int HitEnemies(Bullet& bullet, std::span<const EnemyShip> enemies, std::span<const HitArea> areas) {
    // Enemy lists are a stage's worth: looking at no more than INT32_MAX of
    // them keeps every index within the bullet's int32 fields.
    const int32_t count = static_cast<int32_t>(std::min<size_t>(enemies.size(), size_t{INT32_MAX}));
    enemies = enemies.first(static_cast<size_t>(count));
    if (bullet.targetIndex >= count) {
        bullet.targetIndex = -1;
    }
    if (bullet.targetIndex == -1) {
        bullet.targetIndex = NearestEnemy(bullet, enemies);
    }
    bullet.target =
        bullet.targetIndex >= 0 ? &enemies[static_cast<size_t>(bullet.targetIndex)] : nullptr;

    // Five probe points on the bullet's vertical centre line.
    // Whole pixels, summed as floats: exact on screen, and no overflow on a
    // damaged record.
    const float px = static_cast<float>(bullet.width / 2) + static_cast<float>(PixelX(bullet.x));
    const float by = static_cast<float>(PixelY(bullet.y));
    const float h = static_cast<float>(bullet.height);
    const Vec2 probes[kProbeCount] = {
        Vec2(px, by), Vec2(px, by + static_cast<float>(bullet.height / 2)), Vec2(px, by + h),
        Vec2(px, by + 1.0f), Vec2(px, by + h - 1.0f)};
    // The span they cover, for passing over enemies whose hit area is away.
    Vec2 low = probes[0];
    Vec2 high = probes[0];
    for (const Vec2& probe : probes) {
        low.y = std::min(low.y, probe.y);
        high.y = std::max(high.y, probe.y);
    }
    for (size_t i = 0; i < enemies.size(); ++i) {
        const EnemyShip& enemy = enemies[i];
        if (!enemy.active || enemy.dying) {
            continue;
        }
        const SpriteAnimation* animation = enemy.CurrentAnimation();
        if (animation == nullptr) {
            continue;
        }
        const Vec2 origin(static_cast<float>(PixelX(enemy.x)), static_cast<float>(PixelY(enemy.y)));
        if (i < areas.size() && !areas[i].MayHit(low, high, origin)) {
            continue;
        }
        if (animation->HitsAny(probes, kProbeCount, origin, enemy.animationClock, 0)) {
            bullet.targetIndex = -1;
            bullet.target = nullptr;
            if (!PassesThroughEnemies(bullet.weaponType)) {
                bullet.Spend();
            }
            return static_cast<int>(i);
        }
    }
    return -1;
}

PlayerBox PlayerHitBox(const Ship& player) {
    return PlayerBox{
        PixelX(player.x) + 10, PixelY(player.y),
        TruncateClamped(player.x * kScreenPixelsX + static_cast<float>(player.width)) - 10,
        TruncateClamped(player.y * kScreenPixelsY + static_cast<float>(player.height)) - 15};
}

bool PlayerCanBeHit(const Ship& player) {
    return player.animationState != kShipEntering && player.active && !player.dying;
}

bool HitPlayer(Bullet& bullet, const Ship& player) {
    if (!PlayerCanBeHit(player)) {
        return false;
    }
    const PlayerBox box = PlayerHitBox(player);
    if (!bullet.OverlapsBox(box.left, box.top, box.right, box.bottom)) {
        return false;
    }
    bullet.targetIndex = -1;
    if (bullet.weaponType != kWeaponLaser) {
        bullet.Spend();
    }
    return true;
}

int Bullet::HitEnemies(EnemyShip* enemies, int count) {
    return HitEnemies(enemies, count, nullptr);
}

int Bullet::HitEnemies(EnemyShip* enemies, int count, const HitArea* areas) {
    const size_t n = enemies != nullptr && count > 0 ? static_cast<size_t>(count) : 0;
    const std::span<const HitArea> areaSpan =
        areas != nullptr ? std::span<const HitArea>(areas, n) : std::span<const HitArea>();
    return ::HitEnemies(*this, std::span<const EnemyShip>(enemies, n), areaSpan);
}

int Bullet::HitPlayer(const Ship& player) {
    return ::HitPlayer(*this, player) ? 0 : -1;
}
