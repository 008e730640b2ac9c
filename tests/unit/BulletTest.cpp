// Bullets: the per-type behaviour step, motion and edge removal, homing
// missiles and the curving swarm, and the two hit tests.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ShipFixture.h"
#include "game/Collision.h"
#include "sprite/SpriteAnimation.h"
#include "sprite/SpriteCollection.h"

namespace {

// A bound bullet in the middle of the screen.
Bullet MakeBullet(int32_t type) {
    Bullet bullet;
    bullet.SetSprite(kBulletSprite, TestSprites());
    bullet.weaponType = type;
    bullet.active = 1;
    bullet.x = 0.5f;
    bullet.y = 0.5f;
    return bullet;
}

// An enemy on the target sprite whose top left pixel is (px, py).
void PlaceEnemy(EnemyShip& enemy, float px, float py) {
    enemy.SetSprite(kTargetSprite, TestSprites());
    enemy.active = 1;
    enemy.x = (px + 0.5f) / 240.0f;
    enemy.y = (py + 0.5f) / 320.0f;
}

TEST(BulletTest, BehaviourStepSetsDamageAnimationAndSize) {
    struct Case {
        int32_t type;
        int32_t damage;
        int32_t animation;  // -1: unchanged, and so is the size
    };
    const Case cases[] = {
        {0, 7, 0},   {16, 7, 0},   {1, 9, 0},    {3, 20, 1},   {4, 20, 1},  {5, 15, 1},
        {6, 2, 4},   {19, 2, 4},   {21, 2, 4},   {7, 12, 15},  {8, 5, 12},  {9, 7, 12},
        {10, 9, 11}, {11, 10, 12}, {12, 12, 11}, {13, 17, 14}, {14, 1, 4},  {15, 14, 4},
        {17, 12, 0}, {18, 20, 1},  {2, 3, -1},   {20, 3, -1},  {25, 3, -1}, {-4, 3, -1},
    };
    for (const Case& c : cases) {
        Bullet bullet = MakeBullet(c.type);
        bullet.up = 1;
        bullet.ySpeed = 0.1f;
        bullet.animationIndex = 5;
        bullet.width = 99;
        bullet.height = 98;
        bullet.Move(0.02f);
        EXPECT_EQ(bullet.damage, c.damage) << c.type;
        const int32_t animation = c.animation < 0 ? 5 : c.animation;
        EXPECT_EQ(bullet.animationIndex, animation) << c.type;
        EXPECT_EQ(bullet.width, c.animation < 0 ? 99 : BulletWidth(animation)) << c.type;
        EXPECT_EQ(bullet.height, c.animation < 0 ? 98 : BulletHeight(animation)) << c.type;
        EXPECT_FLOAT_EQ(bullet.animationClock, 0.02f) << c.type;
    }

    // Laser damage follows the frame time; type 5 speeds up.
    Bullet laser = MakeBullet(21);
    laser.Move(0.1f);
    EXPECT_EQ(laser.damage, 12);
    Bullet missile = MakeBullet(5);
    missile.Move(0.25f);
    EXPECT_FLOAT_EQ(missile.yBonusSpeed, 0.3f);
}

TEST(BulletTest, MoveRemovesABulletOnlyWhenItHasLeftTheScreen) {
    // Type 0 bullets measure 2 x 6 pixels.
    const float w = BulletWidth(0) / 240.0f;
    const float h = BulletHeight(0) / 320.0f;
    struct Case {
        const char* name;
        int32_t up, down, left, right;
        float x, y;
        bool removed;
    };
    const Case cases[] = {
        {"up, bottom edge still on", 1, 0, 0, 0, 0.5f, -h + 0.0001f, false},
        {"up, bottom edge above 0", 1, 0, 0, 0, 0.5f, -h - 0.0001f, true},
        {"down, top edge at 1", 0, 1, 0, 0, 0.5f, 1.0f, false},
        {"down, top edge below 1", 0, 1, 0, 0, 0.5f, 1.0001f, true},
        {"left, right edge still on", 0, 0, 1, 0, -w + 0.0001f, 0.5f, false},
        {"left, right edge past 0", 0, 0, 1, 0, -w - 0.0001f, 0.5f, true},
        {"right, left edge at 1", 0, 0, 0, 1, 1.0f, 0.5f, false},
        {"right, left edge past 1", 0, 0, 0, 1, 1.0001f, 0.5f, true},
    };
    for (const Case& c : cases) {
        Bullet bullet = MakeBullet(0);
        bullet.ySpeed = bullet.xSpeed = 0.0f;
        bullet.x = c.x;
        bullet.y = c.y;
        bullet.up = c.up;
        bullet.down = c.down;
        bullet.left = c.left;
        bullet.right = c.right;
        bullet.Move(0.01f);
        EXPECT_EQ(bullet.active, c.removed ? 0 : 1) << c.name;
    }

    // Removal resets the record, and the later steps of the same move do
    // nothing: this bullet leaves through the top and does not move right.
    Bullet bullet = MakeBullet(0);
    bullet.y = -0.5f;
    bullet.x = 0.5f;
    bullet.up = bullet.right = 1;
    bullet.xSpeed = 0.3f;
    bullet.xBonusSpeed = 0.5f;
    bullet.targetIndex = 2;
    bullet.homingLock = 1;
    bullet.spare = 4;
    bullet.Move(0.1f);
    EXPECT_EQ(bullet.active, 0);
    EXPECT_FLOAT_EQ(bullet.x, 0.5f);
    EXPECT_EQ(bullet.up + bullet.down + bullet.left + bullet.right, 0);
    EXPECT_FLOAT_EQ(bullet.xBonusSpeed, 0.0f);
    EXPECT_FLOAT_EQ(bullet.yBonusSpeed, 0.0f);
    EXPECT_FLOAT_EQ(bullet.animationClock, 0.0f);
    EXPECT_EQ(bullet.targetIndex, -1);
    EXPECT_EQ(bullet.homingLock, 0);
    EXPECT_EQ(bullet.spare, 0);
}

// Runs the world's order for player bullets: hit test, then move.
void FlyPlayerBullets(Ship& ship, EnemyShip* enemies, int count, int frames, float dt) {
    for (int frame = 0; frame < frames; ++frame) {
        for (int slot = 0; slot < ship.BulletCount(); ++slot) {
            Bullet& bullet = ship.BulletAt(slot);
            if (bullet.active) {
                bullet.HitEnemies(enemies, count);
                bullet.Move(dt);
            }
        }
    }
}

TEST(BulletTest, HomingMissilesFallBackDriftThenTurnOnceTowardTheTarget) {
    Ship ship;
    SetUpShip(ship, 4);
    ship.x = 0.4f;
    ship.y = 0.7f;
    ship.Fire(0.016f, nullptr);
    ASSERT_EQ(ship.CountLiveBullets(), 3);
    EnemyShip enemy;
    PlaceEnemy(enemy, 200, 20);

    Bullet& left = ship.BulletAt(0);
    Bullet& right = ship.BulletAt(1);
    Bullet& middle = ship.BulletAt(2);
    const float y0 = left.y;
    const float leftX0 = left.x;
    const float rightX0 = right.x;
    const float middleX0 = middle.x;

    // First the side missiles sink and drift outward.
    FlyPlayerBullets(ship, &enemy, 1, 5, 0.01f);
    EXPECT_GT(left.y, y0);
    EXPECT_LT(left.x, leftX0);
    EXPECT_GT(right.x, rightX0);
    EXPECT_EQ(left.left, 1);
    EXPECT_EQ(left.targetIndex, 0);

    // The drift ends once the x bonus passes 0.07 (after 14 frames here):
    // both turn toward the enemy on the right, once.
    FlyPlayerBullets(ship, &enemy, 1, 8, 0.01f);
    EXPECT_EQ(left.left, 1);
    EXPECT_EQ(right.right, 1);
    EXPECT_EQ(left.homingLock, 0);
    FlyPlayerBullets(ship, &enemy, 1, 1, 0.01f);
    for (Bullet* missile : {&left, &right}) {
        EXPECT_EQ(missile->up, 1);
        EXPECT_EQ(missile->left, 0);
        EXPECT_EQ(missile->right, 1);
        EXPECT_EQ(missile->homingLock, 1);
        EXPECT_FLOAT_EQ(missile->xBonusSpeed, 0.0f);
        EXPECT_EQ(missile->animationIndex, 3);
    }
    // Moving the enemy to the other side does not turn them again.
    enemy.x = 0.0f;
    const float before = left.x;
    FlyPlayerBullets(ship, &enemy, 1, 10, 0.01f);
    EXPECT_EQ(left.right, 1);
    EXPECT_EQ(left.left, 0);
    EXPECT_NEAR(left.x, before + 0.3f * 0.1f, 1e-5f);

    // The climb speed tops out at 0.5 + 0.5; the middle missile never turns.
    FlyPlayerBullets(ship, &enemy, 1, 60, 0.01f);
    EXPECT_EQ(left.active, 1);
    EXPECT_FLOAT_EQ(left.yBonusSpeed, 0.5f);
    EXPECT_FLOAT_EQ(middle.x, middleX0);
    EXPECT_EQ(middle.left + middle.right, 0);
    EXPECT_FLOAT_EQ(middle.xBonusSpeed, 0.0f);
    EXPECT_EQ(middle.animationIndex, 1);
}

TEST(BulletTest, AMissileWithNoEnemyClimbsStraightUntilOneAppears) {
    Ship ship;
    SetUpShip(ship, 3);
    ship.x = 0.4f;
    ship.y = 0.9f;
    ship.Fire(0.016f, nullptr);
    EnemyShip enemy;
    PlaceEnemy(enemy, 10, 20);
    enemy.active = 0;

    Bullet& missile = ship.BulletAt(1);
    FlyPlayerBullets(ship, &enemy, 1, 30, 0.01f);
    EXPECT_EQ(missile.targetIndex, -1);
    EXPECT_EQ(missile.left + missile.right, 0);
    EXPECT_EQ(missile.homingLock, 0);
    EXPECT_GT(missile.xBonusSpeed, 0.07f);  // still waiting for a target
    const float x = missile.x;
    FlyPlayerBullets(ship, &enemy, 1, 5, 0.01f);
    EXPECT_FLOAT_EQ(missile.x, x);

    // The enemy comes on screen, to the left: one turn, left.
    enemy.active = 1;
    FlyPlayerBullets(ship, &enemy, 1, 1, 0.01f);
    EXPECT_EQ(missile.targetIndex, 0);
    EXPECT_EQ(missile.left, 1);
    EXPECT_EQ(missile.homingLock, 1);
    EXPECT_EQ(missile.animationIndex, 2);
}

TEST(BulletTest, MissileOverTheTargetTurnsNeitherWay) {
    Bullet missile = MakeBullet(3);
    missile.up = 1;
    missile.ySpeed = 0.5f;
    missile.xSpeed = 0.3f;
    missile.xBonusSpeed = 0.08f;
    EnemyShip enemy;
    // Bullet centre at pixel 120 + 1; the enemy spans 110..129, so the
    // centre is neither left of 115 nor right of 125.
    PlaceEnemy(enemy, 110, 20);
    missile.x = 120.5f / 240.0f;
    missile.HitEnemies(&enemy, 1);
    missile.Move(0.01f);
    EXPECT_EQ(missile.homingLock, 1);
    EXPECT_EQ(missile.left + missile.right, 0);
}

TEST(BulletTest, SwarmBulletsSinkAndSlideThenClimbAndCurveOut) {
    Ship ship;
    SetUpShip(ship, 18);
    ship.x = 0.4f;
    ship.y = 0.9f;
    ship.Fire(0.016f, nullptr);
    ASSERT_EQ(ship.CountLiveBullets(), 5);
    Bullet& rightward = ship.BulletAt(0);  // right flag, x bonus -0.5
    Bullet& leftward = ship.BulletAt(4);   // left flag, x bonus -0.5
    const float x0 = rightward.x;
    const float y0 = rightward.y;

    FlyPlayerBullets(ship, nullptr, 0, 10, 0.01f);
    EXPECT_GT(rightward.y, y0);  // sinking
    EXPECT_LT(rightward.x, x0);  // sliding away from its flag
    EXPECT_GT(leftward.x, x0);
    EXPECT_EQ(rightward.animationIndex, 2);
    EXPECT_EQ(leftward.animationIndex, 3);

    FlyPlayerBullets(ship, nullptr, 0, 190, 0.01f);  // 2 s in all
    EXPECT_LT(rightward.y, y0);                      // climbing
    EXPECT_EQ(rightward.animationIndex, 3);
    EXPECT_EQ(leftward.animationIndex, 2);
    const float x = rightward.x;
    const float lx = leftward.x;
    FlyPlayerBullets(ship, nullptr, 0, 5, 0.01f);
    EXPECT_GT(rightward.x, x);  // now curving out to its flag's side
    EXPECT_LT(leftward.x, lx);
    EXPECT_EQ(rightward.damage, 20);
}

TEST(BulletTest, HitEnemiesChoosesTheNearestLiveEnemyAsTarget) {
    EnemyShip enemies[4];
    PlaceEnemy(enemies[0], 100, 50);
    enemies[0].active = 0;  // nearest, but not on screen
    PlaceEnemy(enemies[1], 20, 20);
    PlaceEnemy(enemies[2], 100, 40);
    enemies[2].dying = 1;
    PlaceEnemy(enemies[3], 100, 30);

    Bullet bullet = MakeBullet(3);
    bullet.x = 109.5f / 240.0f;
    bullet.y = 200.5f / 320.0f;
    EXPECT_EQ(bullet.HitEnemies(enemies, 4), -1);
    EXPECT_EQ(bullet.targetIndex, 3);
    EXPECT_EQ(bullet.target, &enemies[3]);

    // A known target is kept while it is in range...
    bullet.targetIndex = 1;
    bullet.HitEnemies(enemies, 4);
    EXPECT_EQ(bullet.targetIndex, 1);
    // ...and chosen afresh once the list has shrunk below it.
    bullet.HitEnemies(enemies, 1);
    EXPECT_EQ(bullet.targetIndex, -1);
    bullet.targetIndex = 3;
    bullet.HitEnemies(enemies, 2);
    EXPECT_EQ(bullet.targetIndex, 1);

    // Equal distances: the lower index wins.
    EnemyShip twins[2];
    PlaceEnemy(twins[0], 100, 30);
    PlaceEnemy(twins[1], 100, 30);
    bullet.targetIndex = -1;
    bullet.HitEnemies(twins, 2);
    EXPECT_EQ(bullet.targetIndex, 0);
}

TEST(BulletTest, HitEnemiesProbesFivePointsOnTheCentreLine) {
    // The enemy covers pixels 100..119 x 100..115; a type 0 bullet is 2 x 6,
    // its probe column is its left pixel + 1.
    struct Case {
        int32_t bx, by;  // the bullet's top left pixel
        bool hit;
    };
    const Case cases[] = {
        {105, 115, true},   // top probe on the enemy's last row
        {105, 116, false},  // just below
        {105, 94, true},    // bottom probe (by + height) on the first row
        {105, 93, false},   // just above
        {99, 105, true},    // column 100
        {98, 105, false},   // column 99
        {118, 105, true},   // column 119
        {119, 105, false},  // column 120
    };
    for (const Case& c : cases) {
        EnemyShip enemy;
        PlaceEnemy(enemy, 100, 100);
        Bullet bullet = MakeBullet(0);
        bullet.RefreshSize();
        bullet.x = (c.bx + 0.5f) / 240.0f;
        bullet.y = (c.by + 0.5f) / 320.0f;
        EXPECT_EQ(bullet.HitEnemies(&enemy, 1), c.hit ? 0 : -1) << c.bx << "," << c.by;
    }
}

TEST(BulletTest, HitAreasPassOverEnemiesWithoutChangingAnyResult) {
    // Random crowds near random bullets: the answer with the enemies' hit
    // areas must be the answer without them, bullet state included.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> place(0.35f, 0.65f);
    std::uniform_real_distribution<float> clock(0.0f, 1.0f);
    const int32_t types[] = {0, 6, 7, 8, 13, 14};
    int hits = 0;
    int misses = 0;
    for (int round = 0; round < 3000; ++round) {
        constexpr int kEnemies = 6;
        EnemyShip enemies[kEnemies];
        HitArea areas[kEnemies];
        for (EnemyShip& enemy : enemies) {
            // The ship sprite's explosion (animation 4) grows as it plays;
            // animations the target sprite lacks leave no animation at all.
            enemy.SetSprite(random() % 2 == 0 ? kShipSprite : kTargetSprite, TestSprites());
            enemy.active = random() % 5 != 0 ? 1 : 0;
            enemy.dying = random() % 7 == 0 ? 1 : 0;
            enemy.animationIndex = static_cast<int32_t>(random() % 6);
            enemy.animationClock = clock(random);
            enemy.x = place(random);
            enemy.y = place(random);
        }
        for (int j = 0; j < kEnemies; ++j) {
            const SpriteAnimation* animation = enemies[j].CurrentAnimation();
            areas[j] =
                animation != nullptr ? animation->HitAreaAt(enemies[j].animationClock) : HitArea();
        }
        Bullet bullet = MakeBullet(types[random() % 6]);
        bullet.animationIndex = static_cast<int32_t>(random() % 17);
        bullet.RefreshSize();
        bullet.x = place(random);
        bullet.y = place(random);
        bullet.up = 1;
        bullet.homingLock = 1;
        bullet.targetIndex = static_cast<int32_t>(random() % 8) - 1;

        Bullet full = bullet;
        Bullet quick = bullet;
        const int expected = full.HitEnemies(enemies, kEnemies);
        ASSERT_EQ(quick.HitEnemies(enemies, kEnemies, areas), expected) << "round " << round;
        EXPECT_EQ(quick.targetIndex, full.targetIndex);
        EXPECT_EQ(quick.active, full.active);
        EXPECT_EQ(quick.up, full.up);
        EXPECT_EQ(quick.homingLock, full.homingLock);
        (expected >= 0 ? hits : misses) += 1;
    }
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 300);
}

TEST(BulletTest, HitEnemiesHitsTheLowerIndexAndOnlyLasersPassThrough) {
    struct Case {
        int32_t type;
        bool passes;
    };
    const Case cases[] = {{0, false}, {3, false}, {7, false}, {15, false},
                          {6, true},  {19, true}, {21, true}, {14, true}};
    for (const Case& c : cases) {
        EnemyShip enemies[3];
        PlaceEnemy(enemies[0], 100, 100);
        enemies[0].dying = 1;
        PlaceEnemy(enemies[1], 100, 100);
        PlaceEnemy(enemies[2], 100, 100);
        Bullet bullet = MakeBullet(c.type);
        bullet.x = 105.5f / 240.0f;
        bullet.y = 105.5f / 320.0f;
        bullet.up = 1;
        bullet.homingLock = 1;
        for (int frame = 0; frame < 3; ++frame) {
            const int hit = bullet.HitEnemies(enemies, 3);
            if (frame == 0 || c.passes) {
                EXPECT_EQ(hit, 1) << c.type << " frame " << frame;
                EXPECT_EQ(bullet.targetIndex, -1);
            } else {
                EXPECT_EQ(hit, -1) << c.type << " frame " << frame;
            }
            EXPECT_EQ(bullet.active, c.passes ? 1 : 0) << c.type;
            EXPECT_EQ(bullet.up, c.passes ? 1 : 0) << c.type;
            EXPECT_EQ(bullet.homingLock, c.passes ? 1 : 0) << c.type;
            if (!bullet.active) {
                break;
            }
        }
    }
}

TEST(BulletTest, HitPlayerUsesTheShrunkenHitBox) {
    Ship player;
    SetUpShip(player, 0);
    // Pixel box 100..132 x 200..224; hit box 110..122 x 200..209.
    player.x = 100.5f / 240.0f;
    player.y = 200.5f / 320.0f;
    struct Case {
        const char* name;
        float bx, by;  // the bullet's position in pixels (2 x 6)
        bool hit;
    };
    const Case cases[] = {
        {"centre", 115.25f, 205.25f, true},
        {"within 10 px of the left edge", 107.75f, 205.25f, false},
        {"just inside the left side", 108.25f, 205.25f, true},
        {"within 10 px of the right edge", 122.25f, 205.25f, false},
        {"just inside the right side", 121.75f, 205.25f, true},
        {"across the bottom 15 px", 115.25f, 209.25f, false},
        {"just above the bottom band", 115.25f, 208.75f, true},
        {"above the ship", 115.25f, 193.75f, false},
        {"touching the top", 115.25f, 194.25f, true},
    };
    for (const Case& c : cases) {
        Bullet bullet = MakeBullet(9);
        bullet.down = 1;
        bullet.x = c.bx / 240.0f;
        bullet.y = c.by / 320.0f;
        EXPECT_EQ(bullet.HitPlayer(player), c.hit ? 0 : -1) << c.name;
        EXPECT_EQ(bullet.active, c.hit ? 0 : 1) << c.name;
    }

    // No hit while the player enters, is gone or is dying.
    for (int state = 0; state < 3; ++state) {
        Ship other = player;
        if (state == 0)
            other.animationState = kShipEntering;
        if (state == 1)
            other.active = 0;
        if (state == 2)
            other.dying = 1;
        Bullet bullet = MakeBullet(9);
        bullet.x = 115.25f / 240.0f;
        bullet.y = 205.25f / 320.0f;
        EXPECT_EQ(bullet.HitPlayer(other), -1) << state;
        EXPECT_EQ(bullet.active, 1);
    }

    // A type 6 laser hits and flies on.
    Bullet laser = MakeBullet(6);
    laser.down = 1;
    laser.targetIndex = 4;
    laser.x = 115.25f / 240.0f;
    laser.y = 205.25f / 320.0f;
    EXPECT_EQ(laser.HitPlayer(player), 0);
    EXPECT_EQ(laser.active, 1);
    EXPECT_EQ(laser.down, 1);
    EXPECT_EQ(laser.targetIndex, -1);
}

TEST(BulletTest, AMissileTurnsTowardItsTargetInTheListLastTested) {
    // The first list has the enemy far right of the missile; the second has
    // one far left at the same index, or none.
    EnemyShip right[1];
    PlaceEnemy(right[0], 200, 20);
    EnemyShip left[1];
    PlaceEnemy(left[0], 10, 20);
    struct Case {
        const char* name;
        std::span<const EnemyShip> second;
        int32_t left, right;
    };
    const Case cases[] = {
        {"the same list", right, 0, 1},
        {"another list", left, 1, 0},
        {"an empty list", {}, 0, 0},
    };
    for (const Case& c : cases) {
        Bullet missile = MakeBullet(3);
        missile.up = 1;
        missile.ySpeed = 0.5f;
        missile.xSpeed = 0.3f;
        missile.xBonusSpeed = 0.08f;  // the drift is over
        missile.x = 120.5f / 240.0f;
        ASSERT_EQ(HitEnemies(missile, right), -1);
        ASSERT_EQ(missile.targetIndex, 0);
        HitEnemies(missile, c.second);
        missile.Move(0.01f);
        EXPECT_EQ(missile.left, c.left) << c.name;
        EXPECT_EQ(missile.right, c.right) << c.name;
        EXPECT_EQ(missile.homingLock, c.left + c.right) << c.name;
    }
}

TEST(BulletTest, EnemiesWithoutAHitAreaAreTestedInFull) {
    // Two enemies under the bullet; an area that rules its enemy out makes
    // the bullet pass it over, a missing one does not.
    EnemyShip enemies[2];
    PlaceEnemy(enemies[0], 100, 100);
    PlaceEnemy(enemies[1], 100, 100);
    HitArea nowhere[2];
    nowhere[0].reach = nowhere[1].reach = HitArea::kNowhere;
    struct Case {
        size_t areas;
        int hit;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, -1}};
    for (const Case& c : cases) {
        Bullet bullet = MakeBullet(6);
        bullet.x = 105.5f / 240.0f;
        bullet.y = 105.5f / 320.0f;
        EXPECT_EQ(HitEnemies(bullet, enemies, std::span<const HitArea>(nowhere, c.areas)), c.hit)
            << c.areas;
    }
    // The pointer forms take no list from a null pointer or a count below 1.
    Bullet bullet = MakeBullet(0);
    bullet.targetIndex = 0;
    EXPECT_EQ(bullet.HitEnemies(nullptr, 2), -1);
    EXPECT_EQ(bullet.HitEnemies(enemies, -1, nowhere), -1);
    EXPECT_EQ(bullet.targetIndex, -1);
    EXPECT_EQ(bullet.target, nullptr);
}

}  // namespace
