// Save records of game objects, bullets, ships and enemy ships: the byte
// layout the stage and continue files hold, round trips, and loads of
// damaged records.
#include <gtest/gtest.h>

#include "ShipFixture.h"

namespace {

constexpr size_t kObjectBytes = 72;
constexpr size_t kBulletBytes = kObjectBytes + 20;
constexpr size_t kShipBytes = kObjectBytes + 15 * 4;

// Gives every saved field of a game object a distinct value from `seed`.
void FillObject(GameObject& o, int32_t seed) {
    o.spriteIndex = seed + 1;
    o.x = seed + 0.5f;
    o.y = seed + 0.25f;
    o.ySpeed = seed + 0.125f;
    o.xSpeed = seed + 0.0625f;
    o.animationClock = seed + 0.75f;
    o.width = seed + 2;
    o.height = seed + 3;
    o.animationIndex = seed + 4;
    o.xBonusSpeed = seed + 0.375f;
    o.yBonusSpeed = seed + 0.625f;
    o.up = seed + 5;
    o.down = seed + 6;
    o.left = seed + 7;
    o.right = seed + 8;
    o.active = seed + 9;
    o.targetX = seed + 0.875f;
    o.targetY = seed + 0.9375f;
}

void FillShip(Ship& s) {
    FillObject(s, 100);
    s.firing = 1;
    s.deathLatch = 2;
    s.dying = 3;
    s.hitFlash = 4;
    s.gunTimer = 0.5f;
    s.fireInterval = 0.25f;
    s.hitPoints = -7;
    s.bombs = 5;
    s.reserved = 6;
    s.weaponType = 17;
    s.patternStep = 8;
    s.liveBulletCount = 9;
    s.bulletLimit = 10;
    s.animationState = 11;
    s.fireDelay = 3.25f;
    for (int slot = 0; slot < s.BulletCount(); ++slot) {
        Bullet& b = s.BulletAt(slot);
        FillObject(b, 1000 + slot * 20);
        b.spare = slot;
        b.damage = slot + 1;
        b.targetIndex = slot + 2;
        b.weaponType = slot + 3;
    }
}

TEST(ShipSaveTest, GameObjectAndBulletFieldsAreWrittenInFileOrder) {
    Bullet bullet;
    FillObject(bullet, 0);
    bullet.spare = 21;
    bullet.damage = 22;
    bullet.targetIndex = 23;
    bullet.weaponType = 24;
    ByteSink sink;
    ASSERT_TRUE(bullet.Save(sink));
    ASSERT_EQ(sink.bytes.size(), kBulletBytes);
    EXPECT_EQ(sink.IntAt(0), 1);                 // sprite index
    EXPECT_FLOAT_EQ(sink.FloatAt(4), 0.5f);      // x
    EXPECT_FLOAT_EQ(sink.FloatAt(8), 0.25f);     // y
    EXPECT_FLOAT_EQ(sink.FloatAt(12), 0.125f);   // y speed
    EXPECT_FLOAT_EQ(sink.FloatAt(16), 0.0625f);  // x speed
    EXPECT_FLOAT_EQ(sink.FloatAt(20), 0.75f);    // animation clock
    EXPECT_EQ(sink.IntAt(24), 2);                // width
    EXPECT_EQ(sink.IntAt(28), 3);                // height
    EXPECT_EQ(sink.IntAt(32), 4);                // animation index
    EXPECT_FLOAT_EQ(sink.FloatAt(36), 0.375f);   // x bonus speed
    EXPECT_FLOAT_EQ(sink.FloatAt(40), 0.625f);   // y bonus speed
    for (int flag = 0; flag < 5; ++flag) {       // up, down, left, right, active
        EXPECT_EQ(sink.IntAt(44 + 4 * flag), 5 + flag);
    }
    EXPECT_FLOAT_EQ(sink.FloatAt(64), 0.875f);   // target x
    EXPECT_FLOAT_EQ(sink.FloatAt(68), 0.9375f);  // target y
    EXPECT_EQ(sink.IntAt(72), 21);               // spare
    EXPECT_EQ(sink.IntAt(76), 22);               // damage
    EXPECT_EQ(sink.IntAt(80), 23);               // target index
    EXPECT_EQ(sink.IntAt(84), 24);               // weapon type
    EXPECT_EQ(sink.IntAt(88), 23);               // target index again

    // The second copy of the target index is the one that counts.
    sink.SetIntAt(80, 9);
    sink.SetIntAt(88, 5);
    Bullet loaded;
    MemoryInStream in(sink.bytes.data(), sink.bytes.size());
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.targetIndex, 5);
    EXPECT_EQ(loaded.weaponType, 24);
    EXPECT_EQ(loaded.damage, 22);
    EXPECT_EQ(loaded.spare, 21);
    EXPECT_FLOAT_EQ(loaded.targetY, 0.9375f);
}

TEST(ShipSaveTest, ShipFieldsBulletsAndGunLayersAreWrittenInFileOrder) {
    Ship ship;
    SetUpShip(ship, 0);
    FillShip(ship);
    ByteSink sink;
    ASSERT_TRUE(ship.Save(sink));
    ASSERT_EQ(sink.bytes.size(), kShipBytes + 20 * kBulletBytes + 4 + 4 * 4);
    const int32_t ints[] = {1, 2, 3, 4};  // firing, latch, dying, hit flash
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sink.IntAt(72 + 4 * i), ints[i]);
    }
    EXPECT_FLOAT_EQ(sink.FloatAt(88), 0.5f);    // gun timer
    EXPECT_FLOAT_EQ(sink.FloatAt(92), 0.25f);   // fire interval
    EXPECT_EQ(sink.IntAt(96), -7);              // hit points
    EXPECT_EQ(sink.IntAt(100), 5);              // bombs
    EXPECT_EQ(sink.IntAt(104), 6);              // reserved
    EXPECT_EQ(sink.IntAt(108), 17);             // weapon type
    EXPECT_EQ(sink.IntAt(112), 8);              // pattern step
    EXPECT_EQ(sink.IntAt(116), 9);              // live bullet count
    EXPECT_EQ(sink.IntAt(120), 10);             // bullet limit
    EXPECT_EQ(sink.IntAt(124), 11);             // animation state
    EXPECT_FLOAT_EQ(sink.FloatAt(128), 3.25f);  // fire delay
    // Bullets in slot order, then the gun-layer list.
    EXPECT_EQ(sink.IntAt(kShipBytes), 1001);
    EXPECT_EQ(sink.IntAt(kShipBytes + 19 * kBulletBytes), 1000 + 19 * 20 + 1);
    const size_t guns = kShipBytes + 20 * kBulletBytes;
    EXPECT_EQ(sink.IntAt(guns), 4);
    EXPECT_EQ(sink.IntAt(guns + 4), 0);
    EXPECT_EQ(sink.IntAt(guns + 8), 2);
    EXPECT_EQ(sink.IntAt(guns + 12), 3);
    EXPECT_EQ(sink.IntAt(guns + 16), 5);
}

TEST(ShipSaveTest, EnemyShipRecordRoundTripsEverySavedField) {
    EnemyShip enemy;
    SetUpShip(enemy, 9);
    FillShip(enemy);
    enemy.entered = 31;
    enemy.spare1 = 32;
    enemy.entryTick = 33;
    enemy.movementStep = 34;
    enemy.spare2 = 35;
    enemy.scoreValue = 36;
    enemy.leftReach = 0.5f;
    enemy.rightReach = 0.25f;
    enemy.spare3 = 0.125f;
    enemy.spare4 = 0.0625f;
    enemy.homePosition = Vec2(0.75f, -0.2f);
    enemy.movementPattern = 7;
    enemy.fireDelayTimer = 1.5f;  // not saved
    ByteSink sink;
    ASSERT_TRUE(enemy.Save(sink));
    const size_t tail = sink.bytes.size() - 52;
    ASSERT_EQ(tail, kShipBytes + 20 * kBulletBytes + 4 + 4 * 4);
    const int32_t tailInts[] = {32, 33, 34, 35, 36, 31};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sink.IntAt(tail + 4 * i), tailInts[i]) << i;
    }
    const float tailFloats[] = {0.5f, 0.25f, 0.125f, 0.0625f, 0.75f, -0.2f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(sink.FloatAt(tail + 24 + 4 * i), tailFloats[i]) << i;
    }
    EXPECT_EQ(sink.IntAt(tail + 48), 7);

    // Into a fresh enemy with a pool: every saved field comes back, so saving
    // it again gives the same bytes.
    EnemyShip loaded;
    loaded.ResetBullets(kBulletPoolSize);
    loaded.burstOn = 0;
    loaded.minX = 0.3f;
    MemoryInStream in(sink.bytes.data(), sink.bytes.size());
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(in.Remaining(), 0u);
    ByteSink again;
    ASSERT_TRUE(loaded.Save(again));
    EXPECT_EQ(again.bytes, sink.bytes);
    EXPECT_EQ(loaded.hitPoints, -7);
    EXPECT_EQ(loaded.movementPattern, 7);
    EXPECT_EQ(loaded.BulletAt(19).targetIndex, 19 + 2);
    EXPECT_EQ(loaded.gunLayers, (std::vector<int32_t>{0, 2, 3, 5}));
    // What the record does not hold keeps its value.
    EXPECT_FLOAT_EQ(loaded.fireDelayTimer, 0.0f);
    EXPECT_EQ(loaded.burstOn, 0);
    EXPECT_FLOAT_EQ(loaded.minX, 0.3f);
    EXPECT_EQ(loaded.sprite, nullptr);
}

TEST(ShipSaveTest, LoadGivesThePoolFreshBulletsAndAppendsGunLayers) {
    Ship ship;
    SetUpShip(ship, 0);
    ByteSink sink;
    ASSERT_TRUE(ship.Save(sink));

    Ship loaded;
    SetUpShip(loaded, 0);
    EnemyShip enemies[1];
    loaded.BulletAt(0).target = &enemies[0];
    MemoryInStream in(sink.bytes.data(), sink.bytes.size());
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.BulletAt(0).target, nullptr);
    EXPECT_EQ(loaded.BulletAt(0).sprite, nullptr);  // rebound by SetupGuns
    EXPECT_EQ(loaded.gunLayers, (std::vector<int32_t>{0, 2, 3, 5, 0, 2, 3, 5}));
    loaded.SetupGuns(loaded.weaponType, TestSprites());
    EXPECT_EQ(loaded.gunLayers.size(), 4u);
    EXPECT_EQ(loaded.BulletAt(0).spriteIndex, kBulletSprite);
}

TEST(ShipSaveTest, AShipWithoutAPoolWritesAndReadsNoBullets) {
    // Enemy templates in the stage file have no pool yet.
    EnemyShip templ;
    templ.gunLayers = {1, 4};
    ByteSink sink;
    ASSERT_TRUE(templ.Save(sink));
    EXPECT_EQ(sink.bytes.size(), kShipBytes + 4 + 2 * 4 + 52);
    EnemyShip loaded;
    MemoryInStream in(sink.bytes.data(), sink.bytes.size());
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.BulletCount(), 0);
    EXPECT_EQ(loaded.gunLayers, (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(loaded.scoreValue, 15);
}

TEST(ShipSaveTest, DamagedRecordsFailTheLoad) {
    EnemyShip templ;
    templ.gunLayers = {1, 4};
    ByteSink sink;
    ASSERT_TRUE(templ.Save(sink));
    const size_t gunCount = kShipBytes;

    // Gun-layer counts outside what a ship holds.
    struct Case {
        int32_t count;
        bool loads;
    };
    const Case cases[] = {{-1, false}, {9, false}, {0x7FFFFFFF, false}, {2, true}, {0, true}};
    for (const Case& c : cases) {
        ByteSink copy = sink;
        copy.SetIntAt(gunCount, c.count);
        EnemyShip loaded;
        MemoryInStream in(copy.bytes.data(), copy.bytes.size());
        EXPECT_EQ(loaded.Load(in), c.loads) << c.count;
        EXPECT_LE(loaded.gunLayers.size(), static_cast<size_t>(kMaxGunLayers));
    }
    // Eight is the most a record may carry.
    EnemyShip eight;
    eight.gunLayers.assign(8, 3);
    ByteSink full;
    ASSERT_TRUE(eight.Save(full));
    EnemyShip loadedEight;
    MemoryInStream fullIn(full.bytes.data(), full.bytes.size());
    EXPECT_TRUE(loadedEight.Load(fullIn));

    // A record cut short anywhere fails, with or without a pool.
    EnemyShip armed;
    SetUpShip(armed, 8);
    ByteSink armedSink;
    ASSERT_TRUE(armed.Save(armedSink));
    for (const ByteSink* record : {&sink, &armedSink}) {
        const bool pool = record == &armedSink;
        for (size_t size = 0; size < record->bytes.size(); size += 3) {
            EnemyShip loaded;
            if (pool) {
                loaded.ResetBullets(kBulletPoolSize);
            }
            MemoryInStream in(record->bytes.data(), size);
            EXPECT_FALSE(loaded.Load(in)) << size;
        }
    }
}

}  // namespace
