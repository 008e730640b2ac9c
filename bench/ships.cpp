// Per-frame cost of the ship and bullet logic: a ship firing every frame
// with a full pool in flight, the player's bullets tested against a stage of
// enemies, and enemy bullets tested against the player. Sprites are not
// bound, so the figures leave out the sprite hit tests.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/EnemyShip.h"

namespace {

void ArmedShip(Ship& ship, int32_t type) {
    ship.ResetBullets(kBulletPoolSize);
    ship.weaponType = type;
    ship.active = 1;
    ship.x = 0.45f;
    ship.y = 0.8f;
    ship.width = 32;
    ship.height = 24;
    ship.firing = 1;
    ship.fireInterval = 0.0f;
}

void BM_ShipFrame(benchmark::State& state) {
    const int32_t type = static_cast<int32_t>(state.range(0));
    Ship ship;
    ArmedShip(ship, type);
    std::vector<EnemyShip> enemies(40);
    for (size_t i = 0; i < enemies.size(); ++i) {
        enemies[i].active = 1;
        enemies[i].x = 0.02f * static_cast<float>(i);
        enemies[i].y = 0.1f;
        enemies[i].width = 20;
        enemies[i].height = 16;
    }
    const float dt = 0.016f;
    for (auto _ : state) {
        ship.Update(dt);
        for (int slot = 0; slot < ship.BulletCount(); ++slot) {
            Bullet& bullet = ship.BulletAt(slot);
            if (bullet.active) {
                benchmark::DoNotOptimize(
                    bullet.HitEnemies(enemies.data(), static_cast<int>(enemies.size())));
                bullet.Move(dt);
            }
        }
        // Keep the pool cycling: bullets that left the screen come back.
        if (ship.CountLiveBullets() == 0) {
            ship.gunTimer = 1.0f;
        }
    }
}
BENCHMARK(BM_ShipFrame)->Arg(0)->Arg(4)->Arg(18)->Arg(21);

void BM_EnemyBulletsAgainstPlayer(benchmark::State& state) {
    EnemyShip enemy;
    ArmedShip(enemy, 11);
    enemy.gunLayers = {0, 1};
    enemy.y = 0.1f;
    Ship player;
    ArmedShip(player, 0);
    const float dt = 0.016f;
    for (auto _ : state) {
        enemy.liveBulletCount = enemy.CountLiveBullets();
        enemy.Fire(dt, &player);
        for (int slot = 0; slot < enemy.BulletCount(); ++slot) {
            Bullet& bullet = enemy.BulletAt(slot);
            if (bullet.active) {
                bullet.Move(dt);
                benchmark::DoNotOptimize(bullet.HitPlayer(player));
            }
        }
    }
}
BENCHMARK(BM_EnemyBulletsAgainstPlayer);

}  // namespace

BENCHMARK_MAIN();
