// BossBar: the boss's health as the heads-up display shows it while the
// boss is on the stage and alive: its hit points against the hit points
// it came with (its template's), and the bar drawn from them.
#pragma once

#include <cstdint>

class GC;
class World;

struct BossHealth {
    bool shown = false;  // the boss is released, active and not dying
    int32_t hitPoints = 0;
    int32_t fullHitPoints = 0;  // at least hitPoints and at least 1 when shown
};

BossHealth BossHealthOf(const World& world);
// Pixels of a bar `width` long that the health fills: 0 at no hit points,
// `width` at full; a boss with any hit points left fills at least 1.
int BossBarFill(const BossHealth& health, int width);

// The bar's place on the screen: a frame from (kBossBarLeft, kBossBarTop),
// kBossBarWidth inner pixels long, under a small "BOSS" label.
constexpr int kBossBarLeft = 8;
constexpr int kBossBarTop = 9;
constexpr int kBossBarWidth = 110;
constexpr int kBossBarHeight = 4;
void DrawBossBar(GC* gc, const BossHealth& health);
