// The enemy update, the two firing rules and the template copy. The
// movement patterns are in EnemyPatterns.cpp.
#include "game/EnemyControl.h"

#include "game/EnemyShip.h"
#include "sprite/SpriteAnimation.h"

namespace {

// Advances an enemy by one frame: the movement pattern sets direction flags and may shoot, the
// flags then become a position change, and the animation and bullet count are settled last. The
// firing rules are called from the patterns and keep their timers in the enemy, so a pause or
// burst carries on across frames. An enemy can also be rebuilt here from a template, which starts
// it from fresh defaults.
constexpr float kHitFlashSeconds = 0.5f;
// Enemy animations: 0 flying, 1 exploding, 2 hit flash.
constexpr int32_t kEnemyFlying = 0;
constexpr int32_t kEnemyExploding = 1;
constexpr int32_t kEnemyHitFlash = 2;

}  // namespace

float CentreX(const GameObject& object) {
    return object.x + static_cast<float>(object.width) * kUnitsPerPixelX * 0.5f;
}

float CentreY(const GameObject& object) {
    return object.y + static_cast<float>(object.height) * kUnitsPerPixelY * 0.5f;
}

int32_t PixelCentreX(const GameObject& object) {
    // Integer division drops the half pixel: a width of 33 adds 16.
    return PixelX(object.x) + object.width / 2;
}

void Stop(GameObject& object) {
    object.up = object.down = object.left = object.right = 0;
}

void PlainFire(EnemyShip& enemy, float dt, const Ship& player) {
    enemy.gunTimer += dt;
    if (enemy.gunTimer > enemy.fireInterval) {
        // The excess over the interval is dropped, not carried over. With an interval of 0.5 and
        // steps of 0.2 the shot comes on the third frame, at 0.6, and counting restarts from 0.
        enemy.gunTimer = 0.0f;
        enemy.Fire(dt, &player);
    }
}

void BurstFire(EnemyShip& enemy, float dt, const Ship& player, bool countDelay) {
    if (countDelay) {
        enemy.fireDelayTimer += dt;
    }
    // The delay timer stays above the delay during a burst, so shots continue at each fire
    // interval. While pausing, the gun timer stands still and keeps its partial count.
    if (enemy.fireDelayTimer > enemy.fireDelay) {
        enemy.gunTimer += dt;
        if (enemy.gunTimer > enemy.fireInterval) {
            enemy.gunTimer = 0.0f;
            enemy.Fire(dt, &player);
        }
    }
    // Reaching the limit starts the next pause. With a limit of 3, the third bullet in flight ends
    // the burst, and the timer is held at 0 until the live count differs from 3.
    if (enemy.liveBulletCount == enemy.bulletLimit) {
        enemy.fireDelayTimer = 0.0f;
    }
}

int UpdateEnemy(EnemyShip& enemy, float dt, Ship& player) {
    enemy.lastContact = &player;
    enemy.animationClock += dt;
    if (enemy.hitPoints > 0) {
        RunMovementPattern(enemy, dt, player);
        if (enemy.hitFlash == 1) {
            enemy.hitFlashTimer += dt;
            enemy.animationIndex = kEnemyHitFlash;
            if (enemy.hitFlashTimer > kHitFlashSeconds) {
                enemy.hitFlashTimer = 0.0f;
                enemy.hitFlash = 0;
                enemy.animationIndex = kEnemyFlying;
            }
        } else {
            enemy.animationIndex = kEnemyFlying;
        }
    } else if (enemy.deathLatch == 0) {
        enemy.dying = 1;
        enemy.deathLatch = 1;
        enemy.animationIndex = kEnemyExploding;
        // The explosion is timed from 0, because the clock has been running for the flight
        // animation. The latch set above keeps this branch from running again, so the kill is
        // reported once; later frames fall through to the movement and explosion code.
        enemy.animationClock = 0.0f;
        Stop(enemy);
        return 0;
    }

    // No side or top bounds: only leaving through the bottom ends a flight.
    const float xStep = (enemy.xBonusSpeed + enemy.xSpeed) * dt;
    // Left wins when both side flags are set, and up wins over down below.
    if (enemy.left) {
        enemy.x -= xStep;
    } else if (enemy.right) {
        enemy.x += xStep;
    }
    // The sum may be negative, which moves the enemy against its flag: speed 0.2 with bonus -0.3
    // and dt 0.1 gives a step of -0.01, so a "down" enemy rises. The dive-and-turn pattern climbs
    // this way.
    const float yStep = (enemy.yBonusSpeed + enemy.ySpeed) * dt;
    if (enemy.up) {
        enemy.y -= yStep;
    } else if (enemy.down) {
        enemy.y += yStep;
        if (enemy.y > 1.0f) {
            Stop(enemy);
            enemy.active = 0;
        }
    }

    if (enemy.deathLatch == 1) {
        const SpriteAnimation* animation = enemy.CurrentAnimation();
        // Without an animation the duration is 0, so a dead enemy is removed on the first later
        // frame with a positive dt.
        const float duration = animation != nullptr ? animation->Duration() : 0.0f;
        if (enemy.animationClock > duration) {
            enemy.animationClock = 0.0f;
            enemy.animationIndex = kEnemyFlying;
            enemy.active = 0;
            enemy.movementStep = 0;
        }
    }
    if (enemy.hitFlash == 1) {
        enemy.animationIndex = kEnemyHitFlash;
    }
    // Tested after the hit flash so that exploding wins when both states are set.
    if (enemy.deathLatch == 1) {
        enemy.animationIndex = kEnemyExploding;
    }
    enemy.liveBulletCount = enemy.CountLiveBullets();
    return 1;
}

void CopyFromTemplate(EnemyShip& enemy, const EnemyShip& source) {
    // Clears what a reused enemy still holds, so fields not copied below have their defaults.
    // `source` must be a different object, since this line would wipe it too.
    enemy = EnemyShip();
    // The cast copies just the GameObject part. Ship and EnemyShip fields need a line of their own
    // below, and a new field without one stays at its default.
    static_cast<GameObject&>(enemy) = static_cast<const GameObject&>(source);

    enemy.firing = source.firing;
    enemy.deathLatch = source.deathLatch;
    enemy.dying = source.dying;
    enemy.hitFlash = source.hitFlash;
    enemy.animationState = source.animationState;
    enemy.gunTimer = source.gunTimer;
    enemy.fireInterval = source.fireInterval;
    enemy.hitPoints = source.hitPoints;
    enemy.liveBulletCount = source.liveBulletCount;
    enemy.reserved = source.reserved;
    enemy.weaponType = source.weaponType;
    enemy.bulletLimit = source.bulletLimit;
    enemy.patternStep = source.patternStep;

    // A pool of the template's size; each bullet takes the template
    // bullet's object fields, its spare and damage values and its target.
    enemy.ResetBullets(source.BulletCount());
    for (int slot = 0; slot < source.BulletCount(); ++slot) {
        const Bullet& from = source.BulletAt(slot);
        Bullet& to = enemy.BulletAt(slot);
        static_cast<GameObject&>(to) = static_cast<const GameObject&>(from);
        to.spare = from.spare;
        to.damage = from.damage;
        to.target = from.target;
    }
    enemy.gunLayers = source.gunLayers;

    enemy.entered = source.entered;
    enemy.spare1 = source.spare1;
    enemy.entryTick = source.entryTick;
    enemy.movementStep = source.movementStep;
    enemy.spare2 = source.spare2;
    enemy.scoreValue = source.scoreValue;
    enemy.fireDelayTimer = source.fireDelayTimer;
    enemy.leftReach = source.leftReach;
    enemy.rightReach = source.rightReach;
    enemy.spare3 = source.spare3;
    enemy.spare4 = source.spare4;
    enemy.homePosition = source.homePosition;
    enemy.movementPattern = source.movementPattern;
}
