// BossBar: finding the boss's health and drawing its bar.
#include "game/BossBar.h"

#include <algorithm>

#include "game/World.h"
#include "gfx/Draw.h"
#include "gfx/PixelFont.h"

// Reduces the world's boss to a small record, the record to a pixel count, and the count to
// rectangles. BossHealthOf returns the default record, with shown false, unless its checks on
// stage, boss and clock all pass. The other two functions test shown before anything else, which
// also keeps BossBarFill from dividing by the default fullHitPoints of 0.
BossHealth BossHealthOf(const World& world) {
    BossHealth health;
    const EnemyShip* boss = world.Boss();
    const StageData* stage = world.CurrentStage();
    if (boss == nullptr || stage == nullptr || boss->entered != 1 || boss->active != 1 ||
        boss->dying != 0 || world.scheduleTick < boss->entryTick || boss->hitPoints <= 0) {
        return health;
    }
    const int32_t index = stage->Boss();
    const EnemyShip* source = world.Template(stage->templateIndices[static_cast<size_t>(index)]);
    health.shown = true;
    health.hitPoints = boss->hitPoints;
    // A saved game may hold a boss above its template's hit points.
    health.fullHitPoints =
        std::max({source != nullptr ? source->hitPoints : 0, boss->hitPoints, int32_t{1}});
    return health;
}

int BossBarFill(const BossHealth& health, int width) {
    if (!health.shown || health.hitPoints <= 0 || width <= 0) {
        return 0;
    }
    // The product is taken in 64 bits so it cannot overflow. With 1 of 500 hit points on 110
    // pixels the division gives 0, which the clamp lifts to 1.
    const int64_t fill = int64_t{health.hitPoints} * width / health.fullHitPoints;
    return static_cast<int>(std::clamp<int64_t>(fill, 1, width));
}

void DrawBossBar(GC* gc, const BossHealth& health) {
    if (!health.shown) {
        return;
    }
    const int left = kBossBarLeft;
    const int top = kBossBarTop;
    const int right = left + kBossBarWidth + 1;
    const int bottom = top + kBossBarHeight + 1;
    DrawPixelText(gc, left, top - 7, "BOSS", Color(0xFFD040), 1, 64, true);
    BlendRect(gc, left, top, right, bottom, Color(0x000000), 40);
    DrawRect(gc, left, top, right, bottom, Color(0xC8D8F0));
    // A fill of 36 still counts as low (108 is below 110), 37 does not.
    const int fill = BossBarFill(health, kBossBarWidth);
    // Red over its last third, orange above.
    const bool low = fill * 3 < kBossBarWidth;
    if (fill > 0) {
        // At full health this ends at left + 110, one short of the frame's right edge.
        FillRect(gc, left + 1, top + 1, left + fill, bottom - 1,
                 low ? Color(0xF03020) : Color(0xF89020));
        FillRect(gc, left + 1, top + 1, left + fill, top + 1,
                 low ? Color(0xFF8060) : Color(0xFFD080));
    }
}
