// Ships: sprite binding and measuring, gun set-up, the frame update (dying,
// hit flash, movement bounds, auto fire), damage, contact and aiming.
#include <gtest/gtest.h>

#include "ShipFixture.h"
#include "sprite/SpriteCollection.h"

namespace {

TEST(GameObjectTest, SetSpriteMeasuresTheAnimationAtTimeZero) {
    GameObject object;
    object.animationIndex = -3;
    ASSERT_TRUE(object.SetSprite(kShipSprite, TestSprites()));
    EXPECT_EQ(object.animationIndex, 0);
    EXPECT_EQ(object.spriteIndex, kShipSprite);
    EXPECT_EQ(object.width, kShipWidth);
    EXPECT_EQ(object.height, kShipHeight);

    // The explosion grows at 0.5 s: SetSprite measures at 0, RefreshSize at
    // the clock.
    object.animationIndex = 4;
    object.animationClock = 0.6f;
    ASSERT_TRUE(object.SetSprite(kShipSprite, TestSprites()));
    EXPECT_EQ(object.width, kShipWidth);
    object.RefreshSize();
    EXPECT_EQ(object.width, 40);
    EXPECT_EQ(object.height, 30);

    // A missing or empty entry binds nothing and keeps the size.
    EXPECT_FALSE(object.SetSprite(5, TestSprites()));
    EXPECT_FALSE(object.SetSprite(99, TestSprites()));
    EXPECT_EQ(object.sprite, nullptr);
    object.RefreshSize();
    EXPECT_EQ(object.width, 40);
}

TEST(GameObjectTest, OverlapsRectIsInclusiveOnAllEdges) {
    GameObject object;
    object.x = 0.25f;  // 60 px
    object.y = 0.25f;  // 80 px
    object.width = 10;
    object.height = 5;
    struct Case {
        Rect rect;
        bool overlaps;
    };
    const Case cases[] = {
        {Rect(70, 85, 90, 90), true},    // touches x + width and y + height
        {Rect(71, 80, 90, 90), false},   // one pixel right of x + width
        {Rect(0, 0, 60, 80), true},      // touches x and y
        {Rect(0, 0, 59, 90), false},     // left of x
        {Rect(50, 86, 80, 100), false},  // below y + height
        {Rect(50, 0, 80, 79), false},    // above y
    };
    for (const Case& c : cases) {
        EXPECT_EQ(object.OverlapsRect(c.rect), c.overlaps)
            << c.rect.Left() << "," << c.rect.Top() << "," << c.rect.Right() << ","
            << c.rect.Bottom();
    }
}

TEST(ShipTest, DefaultsOfShipAndEnemyShip) {
    Ship ship;
    EXPECT_FLOAT_EQ(ship.fireInterval, 0.5f);
    EXPECT_FLOAT_EQ(ship.fireDelay, 3.5f);
    EXPECT_EQ(ship.hitPoints, 100);
    EXPECT_EQ(ship.bulletLimit, 15);
    EXPECT_EQ(ship.burstOn, 1);
    EXPECT_EQ(ship.bombs, 3);
    EXPECT_EQ(ship.BulletCount(), 0);
    EXPECT_EQ(ship.active, 0);

    EnemyShip enemy;
    EXPECT_EQ(enemy.spriteIndex, 1);
    EXPECT_FLOAT_EQ(enemy.ySpeed, 0.1f);
    EXPECT_FLOAT_EQ(enemy.xSpeed, 0.2f);
    EXPECT_EQ(enemy.weaponType, 8);
    EXPECT_EQ(enemy.scoreValue, 15);
    EXPECT_FLOAT_EQ(enemy.leftReach, 0.1f);
    EXPECT_FLOAT_EQ(enemy.rightReach, 0.1f);
    EXPECT_FLOAT_EQ(enemy.spare3, 0.1f);
    EXPECT_FLOAT_EQ(enemy.spare4, 0.1f);
    EXPECT_FLOAT_EQ(enemy.homePosition.x, 0.0f);
    EXPECT_EQ(enemy.movementPattern, 0);
    EXPECT_EQ(enemy.leader, nullptr);
}

TEST(ShipTest, SetupGunsFindsGunLayersAndFillsThePool) {
    Ship ship;
    SetUpShip(ship, 10);
    EXPECT_EQ(ship.gunLayers, (std::vector<int32_t>{0, 2, 3, 5}));
    EXPECT_EQ(ship.weaponType, 10);
    ASSERT_EQ(ship.BulletCount(), kBulletPoolSize);
    for (int slot = 0; slot < kBulletPoolSize; ++slot) {
        EXPECT_EQ(ship.BulletAt(slot).spriteIndex, kBulletSprite);
        EXPECT_EQ(ship.BulletAt(slot).width, BulletWidth(0));
        EXPECT_EQ(ship.BulletAt(slot).height, BulletHeight(0));
    }

    // A second set-up keeps the pool and its bullets, and rebuilds the list.
    ship.BulletAt(3).active = 1;
    ship.gunLayers.push_back(42);
    ship.SetupGuns(8, TestSprites());
    EXPECT_EQ(ship.gunLayers.size(), 4u);
    EXPECT_EQ(ship.BulletAt(3).active, 1);

    // No layer named G1..G4: no guns, so the gun patterns fire nothing.
    Ship plain;
    SetUpShip(plain, 8, kTargetSprite);
    EXPECT_TRUE(plain.gunLayers.empty());
    EXPECT_EQ(plain.Fire(0.0f, nullptr), 1);
    EXPECT_EQ(plain.CountLiveBullets(), 0);
}

TEST(ShipTest, GunPointIsLayerPositionPlusHalfWidthAndFullHeight) {
    Ship ship;
    SetUpShip(ship, 8);
    const Vec2 expected[4] = {Vec2(4, 12), Vec2(28, 12), Vec2(11, 22), Vec2(21, 22)};
    for (int gun = 0; gun < 4; ++gun) {
        EXPECT_FLOAT_EQ(ship.GunPoint(gun).x, expected[gun].x) << gun;
        EXPECT_FLOAT_EQ(ship.GunPoint(gun).y, expected[gun].y) << gun;
    }

    // A gun layer with no position at the ship's clock fires from the centre.
    Ship late;
    SetUpShip(late, 8, kLateGunSprite);
    ASSERT_EQ(late.gunLayers.size(), 1u);
    EXPECT_FLOAT_EQ(late.GunPoint(0).x, kShipWidth / 2.0f);
    EXPECT_FLOAT_EQ(late.GunPoint(0).y, kShipHeight / 2.0f);
    late.animationClock = 1.5f;
    EXPECT_FLOAT_EQ(late.GunPoint(0).x, 4.0f);
    EXPECT_FLOAT_EQ(late.GunPoint(0).y, 12.0f);
}

TEST(ShipTest, DyingStartsExactlyOnceAndEndsInactiveWhenTheExplosionIsOver) {
    Ship ship;
    SetUpShip(ship, 0);
    ship.x = 0.5f;
    ship.y = 0.5f;
    ship.firing = 1;
    ship.left = 1;
    ship.TakeDamage(100);
    EXPECT_EQ(ship.hitPoints, 0);

    EXPECT_EQ(ship.Update(0.1f), 0);
    EXPECT_EQ(ship.dying, 1);
    EXPECT_EQ(ship.deathLatch, 1);
    EXPECT_EQ(ship.animationState, kShipExploding);
    EXPECT_EQ(ship.animationIndex, 4);
    EXPECT_FLOAT_EQ(ship.animationClock, 0.0f);
    EXPECT_EQ(ship.left, 0);

    // The explosion lasts 0.5 s; the ship is still active meanwhile.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(ship.Update(0.125f), 1) << frame;
        EXPECT_EQ(ship.active, 1) << frame;
        EXPECT_EQ(ship.firing, 0);
    }
    EXPECT_EQ(ship.Update(0.125f), 1);
    EXPECT_EQ(ship.active, 0);
    EXPECT_EQ(ship.dying, 1);
    EXPECT_EQ(ship.deathLatch, 0);
    EXPECT_FLOAT_EQ(ship.animationClock, 0.0f);
    EXPECT_FLOAT_EQ(ship.x, 0.5f);
    EXPECT_EQ(ship.Update(0.1f), 1);
}

TEST(ShipTest, HitPointsBelowOneWithTheLatchSetDoNotStartDyingAgain) {
    Ship ship;
    SetUpShip(ship, 0);
    ship.hitPoints = -5;
    ship.deathLatch = 1;
    EXPECT_EQ(ship.Update(0.1f), 1);
    EXPECT_EQ(ship.hitPoints, 0);
    EXPECT_EQ(ship.dying, 0);
}

TEST(ShipTest, TakeDamageIsIgnoredWhileEntering) {
    Ship ship;
    ship.animationState = kShipEntering;
    ship.TakeDamage(30);
    EXPECT_EQ(ship.hitPoints, 100);
    EXPECT_EQ(ship.hitFlash, 0);
    EXPECT_EQ(ship.animationState, kShipEntering);

    ship.animationState = kShipIdle;
    ship.TakeDamage(130);
    EXPECT_EQ(ship.hitPoints, -30);
    EXPECT_EQ(ship.hitFlash, 1);
    EXPECT_EQ(ship.animationState, kShipHit);
}

TEST(ShipTest, HitFlashEndsHalfASecondAfterTheHit) {
    Ship ship;
    SetUpShip(ship, 0);
    ship.TakeDamage(10);
    // Movement does not turn the ship while the flash lasts.
    ship.left = 1;
    ship.x = 0.5f;
    for (int frame = 0; frame < 4; ++frame) {
        ship.Update(0.125f);
        EXPECT_EQ(ship.hitFlash, 1) << frame;
        EXPECT_EQ(ship.animationIndex, kShipHit) << frame;
        EXPECT_EQ(ship.animationState, kShipHit) << frame;
    }
    ship.Update(0.125f);
    EXPECT_EQ(ship.hitFlash, 0);
    EXPECT_FLOAT_EQ(ship.hitFlashTimer, 0.0f);
    EXPECT_EQ(ship.animationIndex, 0);
    EXPECT_EQ(ship.animationState, kShipMovingLeft);
    ship.Update(0.1f);
    EXPECT_EQ(ship.animationIndex, kShipMovingLeft);
}

TEST(ShipTest, MovementSetsTheAnimationStateAndLeftWinsOverRight) {
    Ship ship;
    SetUpShip(ship, 2);
    ship.x = 0.5f;
    ship.y = 0.5f;
    ship.xSpeed = 0.1f;
    ship.xBonusSpeed = 0.1f;
    ship.left = 1;
    ship.right = 1;
    ship.Update(0.5f);
    EXPECT_EQ(ship.right, 0);
    EXPECT_FLOAT_EQ(ship.x, 0.4f);
    EXPECT_EQ(ship.animationState, kShipMovingLeft);
    ship.left = 0;
    ship.right = 1;
    ship.Update(0.5f);
    EXPECT_EQ(ship.animationIndex, kShipMovingLeft);  // synced before the move
    EXPECT_EQ(ship.animationState, kShipMovingRight);
    EXPECT_FLOAT_EQ(ship.x, 0.5f);
    ship.right = 0;
    ship.Update(0.5f);
    EXPECT_EQ(ship.animationIndex, kShipMovingRight);
    EXPECT_EQ(ship.animationState, kShipIdle);

    // An entering ship keeps its state while it moves.
    ship.animationState = kShipEntering;
    ship.left = 1;
    ship.Update(0.1f);
    EXPECT_EQ(ship.animationState, kShipEntering);
    EXPECT_EQ(ship.animationIndex, kShipEntering);

    // States outside 0..5 leave the animation index alone.
    ship.animationState = 9;
    ship.animationIndex = 2;
    ship.SyncAnimation();
    EXPECT_EQ(ship.animationIndex, 2);
}

TEST(ShipTest, MovementStopsAtTheBounds) {
    const float dt = 0.01f;
    const float step = 0.5f * dt;
    const float w = kShipWidth / 240.0f;
    struct Case {
        const char* name;
        int32_t up, down, left, right;
        bool horizontal;
        float edge;  // the value the ship's leading edge may not reach
    };
    const Case cases[] = {
        {"left", 0, 0, 1, 0, true, 0.0f},
        {"right", 0, 0, 0, 1, true, 1.0f},
        {"up", 1, 0, 0, 0, false, 0.0f},
        // The lower edge is tested with the width in horizontal units.
        {"down", 0, 1, 0, 0, false, 1.0f},
    };
    for (const Case& c : cases) {
        Ship ship;
        SetUpShip(ship, 2);
        ship.x = 0.5f;
        ship.y = 0.5f;
        ship.xSpeed = ship.ySpeed = 0.5f;
        ship.up = c.up;
        ship.down = c.down;
        ship.left = c.left;
        ship.right = c.right;
        for (int frame = 0; frame < 400; ++frame) {
            ship.Update(dt);
        }
        const float position = c.horizontal ? ship.x : ship.y;
        if (c.edge == 0.0f) {
            EXPECT_GT(position, 0.0f) << c.name;
            EXPECT_LE(position - step, 0.0f) << c.name;
        } else {
            EXPECT_LT(position + w, 1.0f) << c.name;
            EXPECT_GE(position + w + step, 1.0f - 1e-6f) << c.name;
        }
    }

    // Bounds move the limits: a min x of 0.2 keeps the ship right of it.
    Ship bounded;
    SetUpShip(bounded, 2);
    bounded.x = 0.5f;
    bounded.minX = 0.2f;
    bounded.xSpeed = 0.5f;
    bounded.left = 1;
    for (int frame = 0; frame < 200; ++frame) {
        bounded.Update(dt);
    }
    EXPECT_GT(bounded.x, 0.2f);
    EXPECT_LE(bounded.x - step, 0.2f);
}

TEST(ShipTest, AutoFireShootsWhenTheGunTimerPassesTheInterval) {
    Ship ship;
    SetUpShip(ship, 0);
    ship.x = 0.4f;
    ship.y = 0.5f;
    ship.fireInterval = 0.25f;
    ship.firing = 1;
    ship.Update(0.2f);
    EXPECT_EQ(ship.CountLiveBullets(), 0);
    EXPECT_FLOAT_EQ(ship.gunTimer, 0.2f);
    ship.Update(0.1f);
    EXPECT_EQ(ship.CountLiveBullets(), 2);
    EXPECT_FLOAT_EQ(ship.gunTimer, 0.0f);
    EXPECT_FLOAT_EQ(ship.fireInterval, 0.2f);  // the type's interval from now on
    EXPECT_EQ(ship.liveBulletCount, 2);

    ship.firing = 0;
    ship.Update(1.0f);
    EXPECT_FLOAT_EQ(ship.gunTimer, 0.0f);
    EXPECT_EQ(ship.CountLiveBullets(), 2);
}

TEST(ShipTest, BeamsFollowTheShipsXBySlot) {
    struct Case {
        int32_t type;
        float offsets[3];  // by slot index modulo the pattern's length
        int period;
    };
    const Case cases[] = {
        {6, {0.03f, 0.1f, 0.0f}, 2},
        {19, {0.03f, 0.1f, 0.0f}, 2},
        {21, {0.03f, 0.1f, 0.065f}, 3},
        {7, {0.056f, 0.0f, 0.0f}, 1},
    };
    for (const Case& c : cases) {
        Ship ship;
        SetUpShip(ship, c.type);
        ship.x = 0.3f;
        ship.y = 0.5f;
        for (int slot = 0; slot < 6; ++slot) {
            Bullet& bullet = ship.BulletAt(slot);
            bullet.active = 1;
            bullet.weaponType = c.type;
            bullet.x = 0.9f;
            bullet.y = 0.1f * slot;
        }
        // An idle beam slot and a bullet of another type stay where they are.
        ship.BulletAt(2).active = 0;
        ship.BulletAt(5).weaponType = 0;
        ship.xSpeed = 0.2f;
        ship.right = 1;
        ship.Update(0.5f);
        ASSERT_FLOAT_EQ(ship.x, 0.4f);
        for (int slot = 0; slot < 6; ++slot) {
            const Bullet& bullet = ship.BulletAt(slot);
            const float expected =
                slot == 2 || slot == 5 ? 0.9f : ship.x + c.offsets[slot % c.period];
            EXPECT_FLOAT_EQ(bullet.x, expected) << c.type << " slot " << slot;
            EXPECT_FLOAT_EQ(bullet.y, 0.1f * slot) << c.type << " slot " << slot;
        }
    }

    // A dying ship leaves its beams alone.
    Ship dying;
    SetUpShip(dying, 7);
    dying.dying = 1;
    dying.deathLatch = 1;
    dying.BulletAt(0).active = 1;
    dying.BulletAt(0).weaponType = 7;
    dying.BulletAt(0).x = 0.9f;
    dying.Update(0.01f);
    EXPECT_FLOAT_EQ(dying.BulletAt(0).x, 0.9f);
}

TEST(ShipTest, SetWeaponResetsOnlyIdleBullets) {
    Ship ship;
    SetUpShip(ship, 0);
    Bullet& live = ship.BulletAt(0);
    live.active = 1;
    live.ySpeed = 0.9f;
    live.up = 1;
    Bullet& idle = ship.BulletAt(1);
    idle.ySpeed = 0.9f;
    idle.xSpeed = 0.9f;
    idle.yBonusSpeed = -1.0f;
    idle.xBonusSpeed = -1.0f;
    idle.left = idle.up = 1;
    ship.SetWeapon(17);
    EXPECT_EQ(ship.weaponType, 17);
    EXPECT_FLOAT_EQ(live.ySpeed, 0.9f);
    EXPECT_EQ(live.up, 1);
    EXPECT_FLOAT_EQ(idle.ySpeed, 0.4f);
    EXPECT_FLOAT_EQ(idle.xSpeed, 0.3f);
    EXPECT_FLOAT_EQ(idle.yBonusSpeed, 0.0f);
    EXPECT_FLOAT_EQ(idle.xBonusSpeed, 0.0f);
    EXPECT_EQ(idle.left + idle.up, 0);
}

TEST(ShipTest, TouchesObjectTestsSixProbePointsAgainstTheOtherSprite) {
    Ship player;
    SetUpShip(player, 0);
    // Player at pixel (100, 200), 32 x 24: probes at (116, 202), (116, 212),
    // (130, 222), (102, 222), (124, 215) and (108, 215).
    player.x = 100.5f / 240.0f;
    player.y = 200.5f / 320.0f;
    struct Case {
        int32_t targetX, targetY;  // pixels of the 20 x 16 target
        bool touches;
    };
    const Case cases[] = {
        {106, 187, true},   // its bottom row at 202 covers the top probe
        {106, 186, false},  // one pixel higher misses every probe
        {131, 210, false},  // right of the (130, 222) probe
        {130, 207, true},   // its corner pixel covers (130, 222) only
        {83, 222, true},    // right column at 102 covers (102, 222)
        {82, 222, false},  {300, 300, false},
    };
    for (const Case& c : cases) {
        EnemyShip enemy;
        SetUpShip(enemy, 8, kTargetSprite);
        enemy.x = (c.targetX + 0.5f) / 240.0f;
        enemy.y = (c.targetY + 0.5f) / 320.0f;
        EXPECT_EQ(player.TouchesObject(enemy), c.touches) << c.targetX << "," << c.targetY;
        EXPECT_EQ(player.lastContact, &enemy);
    }

    // An object without a sprite is never touched.
    GameObject bare;
    bare.x = player.x;
    bare.y = player.y;
    EXPECT_FALSE(player.TouchesObject(bare));
}

TEST(ShipTest, AimDistanceRoundsToTheNearest256th) {
    struct Case {
        Vec2 a, b;
        float distance;
    };
    const Case cases[] = {
        {Vec2(0, 0), Vec2(0.3f, 0.4f), 0.5f},         {Vec2(0.2f, 0.2f), Vec2(0.2f, 0.2f), 0.0f},
        {Vec2(0, 0), Vec2(0.001f, 0), 0.0f},           // 0.256 of a step rounds down
        {Vec2(0, 0), Vec2(0, 0.003f), 1.0f / 256.0f},  // 0.768 of a step rounds up
        {Vec2(1, 1), Vec2(0, 0), 362.0f / 256.0f},     // 1.41421 x 256 = 362.04
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(AimDistance(c.a, c.b), c.distance);
    }
}

}  // namespace
