// The enemies' part of a frame: their bullets against the player, their
// update with scoring and item drops, and their release by the schedule.
#include "game/EnemyControl.h"
#include "game/World.h"
#include "util/System.h"

void World::EnemyBullets(int index, float dt) {
    EnemyShip& enemy = enemies[static_cast<size_t>(index)];
    const bool grazing = rules == ScoreRules::Arcade;
    for (int slot = 0; slot < enemy.BulletCount(); ++slot) {
        Bullet& bullet = enemy.BulletAt(slot);
        if (bombActive == 1) {
            // The bomb wipes every enemy bullet for as long as it lasts.
            Stop(bullet);
            bullet.animationClock = 0.0f;
            bullet.active = 0;
            graze.Forget(index, slot);
        }
        if (bullet.active == 0) {
            continue;
        }
        bullet.Move(dt);
        const bool hit = bullet.HitPlayer(player) == 0;
        if (hit) {
            PlaySound(sounds.damage, false);
            SpawnExplosion(kExplosionBlast, bullet.x - 0.05f, bullet.y);
            player.TakeDamage(bullet.damage);
            player.animationClock = 0.0f;
            chain.Break();
        }
        if (grazing && graze.Step(index, slot, bullet, player, hit)) {
            AddKillPoints(kGrazePoints);
            SpawnExplosion(kExplosionSpark, bullet.x - 0.005f, bullet.y);
        }
    }
}

void World::ReleaseEnemy(EnemyShip& enemy) {
    enemy.left = 0;
    enemy.right = 0;
    if (enemy.movementPattern == 0 || enemy.movementPattern == 1) {
        if (Random() % 2 == 0) {
            enemy.left = 1;
        } else {
            enemy.right = 1;
        }
    }
    enemy.entered = 1;
    enemy.active = 1;
}

void World::EnemyPass(float dt) {
    const int count = EnemyCount();
    for (int j = 0; j < count; ++j) {
        EnemyShip& enemy = enemies[static_cast<size_t>(j)];
        if (scheduleTick < enemy.entryTick) {
            continue;
        }
        EnemyBullets(j, dt);
        if (enemy.active == 1 && UpdateEnemy(enemy, dt, player) == 0) {
            PlaySound(sounds.explosion, true);
            ScoreKill(j);
            DropItem(j);
        }
        // Released after its update, so it first moves on the next frame.
        if (!enemy.dying && !enemy.entered) {
            ReleaseEnemy(enemy);
        }
    }
}
