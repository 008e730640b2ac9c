// Items: the drop with its random draws, type cycling, movement, the pickup
// test and every effect with its points.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/Item.h"
#include "game/World.h"
#include "util/System.h"

namespace {

// A world in play with one enemy of the given sprite placed on screen.
void WorldWithEnemy(World& world, int32_t sprite) {
    // The sprite alone decides how DropItem treats the enemy: with the ordinary one a drop depends
    // on chance, with the carrier one it is certain.
    EnemyTemplateDesc enemy = QuietTemplate();
    enemy.spriteIndex = sprite;
    StartPlaying(world, MakeFile({enemy}, {MakeStage({{0, 1000, 0.5f}}, -1)}));
    // Placed after StartPlaying, which fills slot 0. The tests pass that index to DropItem, and
    // the carrier test works out the item's position from these coordinates.
    world.enemies[0].x = 0.4f;
    world.enemies[0].y = 0.3f;
}

}  // namespace

TEST(ItemTest, TypeFromTheDrawnNumber) {
    struct Case {
        int32_t r, type;
    };
    // Checks both ends of each band and a number outside on either side, which gives -1. An
    // ordinary enemy draws from 15 to 114, so out of 100 drops it gives 26 energy, 67 speed, 6
    // bombs and 1 life on average.
    const Case cases[] = {{0, 0},   {4, 0},   {5, 1},   {9, 1},    {10, 2},
                          {14, 2},  {15, 3},  {40, 3},  {41, 4},   {107, 4},
                          {108, 5}, {113, 5}, {114, 6}, {115, -1}, {-1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(ItemTypeFromDraw(c.r), c.type) << c.r;
    }
}

TEST(ItemTest, OrdinaryEnemyDropsFromTheDrawsInOrder) {
    int drops = 0;
    int misses = 0;
    for (unsigned seed = 0; seed < 400; ++seed) {
        SCOPED_TRACE(seed);
        // The draws the drop makes: r, the second r, h, v.
        SeedRandom(seed);
        // The test makes the same draws as DropItem, then seeds again and lets DropItem make them.
        // Order and modulus must match exactly, or the results drift apart. 25 of 500 is a 5%
        // chance, about 20 drops in 400 seeds.
        const int r = Random() % 500;
        int type = -1, h = 0, v = 0;
        if (r < 25) {
            // The offset of 15 skips the weapon capsules, which occupy 0 to 14.
            type = ItemTypeFromDraw(Random() % 100 + 15);
            h = Random() % 2;
            v = Random() % 2;
        }
        // The number that follows the drop's own draws; meeting it again after DropItem shows how
        // many were used.
        const int next = Random();

        World world;
        WorldWithEnemy(world, kTestEnemySprite);
        // Seeded after the world is set up, so that nothing drawn during set-up can shift the
        // sequence.
        SeedRandom(seed);
        world.DropItem(0);
        const Item& item = world.items[0];
        if (type < 0) {
            EXPECT_EQ(item.active, 0);
            ++misses;
            continue;
        }
        ++drops;
        EXPECT_EQ(Random(), next);  // exactly four draws
        ASSERT_EQ(item.active, 1);
        EXPECT_EQ(item.itemType, type);
        // The second and third picks set one direction per axis: 0 means left or up, 1 means right
        // or down. The opposite flag must be clear.
        EXPECT_EQ(item.left, h == 0 ? 1 : 0);
        EXPECT_EQ(item.right, h == 1 ? 1 : 0);
        EXPECT_EQ(item.up, v == 0 ? 1 : 0);
        EXPECT_EQ(item.down, v == 0 ? 0 : 1);
        EXPECT_GE(item.itemType, kItemEnergy);
    }
    // Makes sure both branches were really exercised; without these, a generator that gave no
    // drops at all would pass.
    EXPECT_GT(drops, 5);
    EXPECT_GT(misses, 300);
}

TEST(ItemTest, CarrierAlwaysDropsACapsuleCentredOnIt) {
    for (unsigned seed = 0; seed < 60; ++seed) {
        SeedRandom(seed);
        // This draw is thrown away because DropItem makes it for a carrier too, although it does
        // not affect the result. The type comes from the second draw, whose range of 0 to 14
        // covers just the three capsules.
        Random();
        const int32_t wantType = ItemTypeFromDraw(Random() % 15);
        World world;
        WorldWithEnemy(world, kTestCarrierSprite);
        // Values left by an earlier item in this slot; a drop must not reset them.
        world.items[0].typeClock = 1.2f;
        world.items[0].animationClock = 2.0f;
        SeedRandom(seed);
        world.DropItem(0);
        const Item& item = world.items[0];
        ASSERT_EQ(item.active, 1) << seed;
        EXPECT_EQ(item.itemType, wantType) << seed;
        EXPECT_LE(item.itemType, kItemWeaponLine3);
        // Half the difference in width, in screen widths of 240 pixels, centres the item on the
        // enemy. Only x is centred; y is the enemy's own.
        EXPECT_FLOAT_EQ(item.x, 0.4f + (kTestEnemyWidth - kTestItemSize) / 240.0f * 0.5f);
        EXPECT_FLOAT_EQ(item.y, 0.3f);
        EXPECT_FLOAT_EQ(item.ySpeed, 0.2f);
        EXPECT_FLOAT_EQ(item.xSpeed, 0.2f);
        // A reused item keeps its clocks.
        EXPECT_FLOAT_EQ(item.typeClock, 1.2f);
        EXPECT_FLOAT_EQ(item.animationClock, 2.0f);
    }
}

TEST(ItemTest, NoDropWithFiveItemsOnScreen) {
    World world;
    WorldWithEnemy(world, kTestCarrierSprite);
    // Every slot is taken, so there is nowhere to put a drop even though a carrier would give one.
    for (Item& item : world.items) {
        item.active = 1;
    }
    SeedRandom(5);
    // The seed's first number. Getting it again after DropItem proves that the call left the
    // generator alone, which keeps later random events the same.
    const int first = Random();
    SeedRandom(5);
    world.DropItem(0);
    EXPECT_EQ(Random(), first);  // nothing drawn either
}

TEST(ItemTest, CapsulesCycleEveryOneAndAHalfSecondsOthersStay) {
    struct Case {
        int32_t type, wantType, wantAnimation;
    };
    // Types 0, 1 and 2 go round in a circle. The animation index equals the type except that 4 and
    // 6 are swapped.
    const Case cases[] = {{0, 1, 1}, {1, 2, 2}, {2, 0, 0}, {3, 3, 3},
                          {4, 4, 6}, {5, 5, 5}, {6, 6, 4}};
    for (const Case& c : cases) {
        Item item;
        item.itemType = c.type;
        // 1.45 + 0.01 is short of 1.5 and changes nothing; 0.05 more gives 1.51 and triggers the
        // step. The clock then restarts at 0, dropping the extra 0.01, and does so for the types
        // that do not change as well.
        item.typeClock = 1.45f;
        item.Update(0.01f);
        EXPECT_EQ(item.itemType, c.type);
        item.Update(0.05f);
        EXPECT_EQ(item.itemType, c.wantType) << c.type;
        EXPECT_EQ(item.typeClock, 0.0f);
        EXPECT_EQ(item.animationIndex, c.wantAnimation) << c.type;
    }
    Item item;
    // 2.99 + 0.02 passes 3, where the animation clock also restarts at 0 without keeping the
    // excess.
    item.animationClock = 2.99f;
    item.Update(0.02f);
    EXPECT_EQ(item.animationClock, 0.0f);
}

TEST(ItemTest, ItemsBounceOffTheScreenEdges) {
    struct Case {
        const char* name;
        float x, y;
        int l, r, u, d;
        int wantL, wantR, wantU, wantD;
        float wantX, wantY;
    };
    // Width 24 pixels (0.1 units); speed 0.1 + 0.1 per second, dt 0.5.
    const Case cases[] = {
        {"drifts up left", 0.5f, 0.5f, 1, 0, 1, 0, 1, 0, 1, 0, 0.4f, 0.4f},
        {"drifts down right", 0.5f, 0.5f, 0, 1, 0, 1, 0, 1, 0, 1, 0.6f, 0.6f},
        // The left test adds the step, so a capsule just inside the edge
        // goes on a little past it before it turns.
        {"just inside the left edge", 0.05f, 0.5f, 1, 0, 0, 1, 1, 0, 0, 1, -0.05f, 0.6f},
        {"turns at the left edge", -0.2f, 0.5f, 1, 0, 0, 1, 0, 1, 0, 1, -0.1f, 0.6f},
        {"turns at the right edge", 0.85f, 0.5f, 0, 1, 0, 1, 1, 0, 0, 1, 0.85f, 0.6f},
        {"turns at the top", 0.5f, -0.2f, 0, 1, 1, 0, 0, 1, 0, 1, 0.6f, -0.1f},
        {"bottom measured by the width", 0.5f, 0.85f, 0, 1, 0, 1, 0, 1, 1, 0, 0.6f, 0.85f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item item;
        item.width = 24;
        // Differs from the width so that the bottom case can tell which of the two is used.
        item.height = 8;
        item.itemType = kItemEnergy;
        item.xSpeed = item.ySpeed = 0.1f;
        item.xBonusSpeed = item.yBonusSpeed = 0.1f;
        item.x = c.x;
        item.y = c.y;
        item.left = c.l;
        item.right = c.r;
        item.up = c.u;
        item.down = c.d;
        item.Update(0.5f);
        EXPECT_EQ(item.left, c.wantL);
        EXPECT_EQ(item.right, c.wantR);
        EXPECT_EQ(item.up, c.wantU);
        EXPECT_EQ(item.down, c.wantD);
        EXPECT_NEAR(item.x, c.wantX, 1e-6f);
        EXPECT_NEAR(item.y, c.wantY, 1e-6f);
    }
}

TEST(ItemTest, WeaponLines) {
    struct Case {
        int32_t line, from, to;
    };
    const Case cases[] = {
        {0, 0, 1}, {0, 1, 16}, {0, 16, 17}, {0, 17, 17}, {0, 5, 1},   {0, 14, 1},
        {1, 0, 5}, {1, 5, 3},  {1, 3, 4},   {1, 4, 18},  {1, 18, 18}, {1, 16, 5},
        {2, 0, 6}, {2, 6, 19}, {2, 19, 21}, {2, 21, 7},  {2, 7, 7},   {2, 1, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextWeapon(c.line, c.from), c.to) << c.line << ": " << c.from;
    }
}

TEST(ItemTest, EveryPickupEffectAndItsPoints) {
    struct Case {
        const char* name;
        int32_t type;
        int32_t weapon, hitPoints, bombs, lives;
        float bonus;
        int32_t wantWeapon, wantHitPoints, wantBombs, wantLives;
        float wantBonus;
        int32_t points;
    };
    // Energy adds 30 up to 100, speed 0.05 up to 0.4 on both axes and a bomb one up to 5, while
    // lives have no limit at 9. The points are given in full even when the effect is cut short: 85
    // + 30 stops at 100 and still scores 150.
    const Case cases[] = {
        {"line 1", 0, 5, 50, 3, 3, 0.17f, 1, 50, 3, 3, 0.17f, 120},
        {"line 2", 1, 5, 50, 3, 3, 0.17f, 3, 50, 3, 3, 0.17f, 120},
        {"line 3", 2, 21, 50, 3, 3, 0.17f, 7, 50, 3, 3, 0.17f, 120},
        {"energy", 3, 0, 50, 3, 3, 0.17f, 0, 80, 3, 3, 0.17f, 150},
        {"energy up to 100", 3, 0, 85, 3, 3, 0.17f, 0, 100, 3, 3, 0.17f, 150},
        {"speed", 4, 0, 50, 3, 3, 0.17f, 0, 50, 3, 3, 0.22f, 200},
        {"speed up to 0.4", 4, 0, 50, 3, 3, 0.37f, 0, 50, 3, 3, 0.4f, 200},
        {"bomb", 5, 0, 50, 3, 3, 0.17f, 0, 50, 4, 3, 0.17f, 250},
        {"bomb up to 5", 5, 0, 50, 5, 3, 0.17f, 0, 50, 5, 3, 0.17f, 250},
        {"life", 6, 0, 50, 3, 3, 0.17f, 0, 50, 3, 4, 0.17f, 300},
        {"life above 9", 6, 0, 50, 3, 9, 0.17f, 0, 50, 3, 10, 0.17f, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        StartPlaying(world, MakeFile({QuietTemplate()}, {MakeStage({{0, 1000, 0.5f}}, -1)}));
        PlacePlayer(world, 0.5f, 0.5f);
        Ship& player = world.player;
        player.weaponType = c.weapon;
        // Left running so that the reset by a weapon capsule can be seen.
        player.gunTimer = 0.3f;
        player.hitPoints = c.hitPoints;
        player.bombs = c.bombs;
        player.xBonusSpeed = player.yBonusSpeed = c.bonus;
        world.lives = c.lives;
        world.score = 999990;  // pickups are not capped
        Item& item = world.items[2];
        item.active = 1;
        item.itemType = c.type;
        // Right on the ship with no base speed, so the item is still touching it when the pickup
        // is tested in this one update.
        item.x = 0.5f;
        item.y = 0.5f;
        item.ySpeed = item.xSpeed = 0.0f;
        world.Update(0.01f);
        EXPECT_EQ(item.active, 0);
        EXPECT_EQ(player.weaponType, c.wantWeapon);
        EXPECT_EQ(player.hitPoints, c.wantHitPoints);
        EXPECT_EQ(player.bombs, c.wantBombs);
        EXPECT_EQ(world.lives, c.wantLives);
        EXPECT_NEAR(player.xBonusSpeed, c.wantBonus, 1e-6f);
        EXPECT_NEAR(player.yBonusSpeed, c.wantBonus, 1e-6f);
        EXPECT_EQ(world.score, 999990 + c.points);
        if (c.type <= kItemWeaponLine3) {
            EXPECT_EQ(player.gunTimer, 0.0f);
        }
    }
}

TEST(ItemTest, ACapsuleGivesTheLineItShowsWhenTouched) {
    World world;
    StartPlaying(world, MakeFile({QuietTemplate()}, {MakeStage({{0, 1000, 0.5f}}, -1)}));
    PlacePlayer(world, 0.5f, 0.5f);
    Item& item = world.items[0];
    item.active = 1;
    item.itemType = kItemWeaponLine1;
    item.typeClock = 1.495f;  // changes to line 2 in this frame, before the test
    item.x = 0.5f;
    item.y = 0.5f;
    item.ySpeed = item.xSpeed = 0.0f;
    world.Update(0.01f);
    EXPECT_EQ(item.active, 0);
    EXPECT_EQ(world.player.weaponType, 5);
}

TEST(ItemTest, NoPickupWhileDyingOrApart) {
    World world;
    StartPlaying(world, MakeFile({QuietTemplate()}, {MakeStage({{0, 1000, 0.5f}}, -1)}));
    PlacePlayer(world, 0.5f, 0.5f);
    Item& item = world.items[0];
    item.active = 1;
    item.itemType = kItemBomb;
    item.ySpeed = item.xSpeed = 0.0f;
    item.x = 0.5f + kTestPlayerSize / 240.0f;  // just right of the ship's last column
    item.y = 0.5f;
    world.Update(0.01f);
    EXPECT_EQ(item.active, 1);
    // One pixel further left than before, this position does touch the ship, so only the dying
    // flag can stop the pickup in the next update.
    item.x = 0.5f + (kTestPlayerSize - 1) / 240.0f;  // on its last column: inclusive
    world.player.dying = 1;
    world.Update(0.01f);
    EXPECT_EQ(item.active, 1);
    // The ship is put back into play at the same spot and the item is left where it was. The
    // pickup that follows confirms that the refusal came from dying and not from the position.
    world.player.dying = 0;
    world.player.active = 1;
    PlacePlayer(world, 0.5f, 0.5f);
    world.Update(0.01f);
    EXPECT_EQ(item.active, 0);
}
