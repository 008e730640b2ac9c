// The player pass: player bullets against enemies with their explosion
// kinds, body contact, and enemy bullets against the player.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/World.h"

namespace {

// Stage 1 in play with one released, motionless enemy at (0.42, 0.3) and
// the player steering at (0.4, 0.8).
void StartWithEnemy(World& world, int32_t hitPoints = 500) {
    StartPlaying(world, MakeFile({QuietTemplate(hitPoints)}, {MakeStage({{0, 0, 0.42f}}, -1)}));
    world.Update(0.01f);
    ASSERT_EQ(world.enemies[0].active, 1);
    world.enemies[0].x = 0.42f;
    world.enemies[0].y = 0.3f;
    PlacePlayer(world, 0.4f, 0.8f);
}

}  // namespace

TEST(WorldPlayerTest, PlayerBulletHitsGiveExplosionsByWeaponType) {
    struct Case {
        int32_t type;
        int32_t kind;
        float dx;  // explosion x relative to the bullet's x
    };
    const float beamCentre = 4 / 240.0f * 0.5f - 0.05f;
    const Case cases[] = {
        {0, kExplosionSpark, -0.005f},   {16, kExplosionSpark, -0.005f},
        {3, kExplosionBlast, -0.005f},   {4, kExplosionBlast, -0.005f},
        {5, kExplosionBlast, -0.005f},   {18, kExplosionBlast, -0.005f},
        {7, kExplosionBeam, beamCentre}, {6, kExplosionSpark, -0.005f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        World world;
        StartWithEnemy(world);
        Bullet& bullet = world.player.BulletAt(0);
        bullet.active = 1;
        bullet.weaponType = c.type;
        bullet.damage = 5;
        bullet.ySpeed = 0.0f;
        bullet.up = 1;
        // Beams and lasers follow the gun: their x is set from the ship's.
        bullet.x = c.type == 7 ? 0.4f + 0.056f : c.type == 6 ? 0.4f + 0.03f : 0.45f;
        bullet.y = 0.31f;
        const float hitX = bullet.x;
        world.Update(0.01f);
        EXPECT_EQ(world.enemies[0].hitPoints, 495);
        EXPECT_EQ(world.explosions[0].active, 1);
        EXPECT_EQ(world.explosions[0].kind, c.kind);
        EXPECT_NEAR(world.explosions[0].x, hitX + c.dx, 1e-6f);
        EXPECT_FLOAT_EQ(world.explosions[0].y, 0.31f);
        // Lasers fly on; everything else is spent.
        EXPECT_EQ(bullet.active, c.type == 6 ? 1 : 0);
    }
}

TEST(WorldPlayerTest, BodyContactHurtsBothButNotTheEnteringShip) {
    World world;
    StartWithEnemy(world);
    PlacePlayer(world, 0.42f, 0.3f);
    world.player.animationState = kShipEntering;
    world.player.y = 1.1f;  // still far below: the entry goes on
    world.enemies[0].y = 1.1f;
    RunFrames(world, 3, 0.001f);
    EXPECT_EQ(world.player.hitPoints, 100);
    EXPECT_EQ(world.enemies[0].hitPoints, 497);

    PlacePlayer(world, 0.42f, 0.3f);
    world.enemies[0].y = 0.3f;
    RunFrames(world, 2, 0.001f);
    EXPECT_EQ(world.player.hitPoints, 98);
    EXPECT_EQ(world.enemies[0].hitPoints, 495);
}

TEST(WorldPlayerTest, EnemyBulletHitsThePlayer) {
    World world;
    StartWithEnemy(world);
    world.player.animationClock = 0.7f;
    Bullet& bullet = world.enemies[0].BulletAt(4);
    bullet.active = 1;
    bullet.weaponType = 8;  // 5 damage once it has moved
    bullet.down = 1;
    bullet.ySpeed = 0.0f;
    bullet.x = 0.4f + 12 / 240.0f;  // inside the box 10 pixels in from each side
    bullet.y = 0.8f + 2 / 320.0f;
    world.Update(0.01f);
    EXPECT_EQ(bullet.active, 0);
    EXPECT_EQ(world.player.hitPoints, 95);
    EXPECT_EQ(world.player.animationClock, 0.0f);
    EXPECT_EQ(world.explosions[0].kind, kExplosionBlast);
    EXPECT_NEAR(world.explosions[0].x, 0.4f + 12 / 240.0f - 0.05f, 1e-6f);
}
