// The arcade rules against the classic ones: the chain multiplier and
// grazing by their rules, in tables of cases, and a stage's kills scored
// by each rules in the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "game/Bullet.h"
#include "game/Chain.h"
#include "game/Collision.h"
#include "game/Graze.h"
#include "game/Ship.h"
#include "game/World.h"

namespace {

// A case's name as a test name: words joined by "_".
std::string TestName(const char* words) {
    std::string name;
    for (const char* p = words; *p != '\0'; ++p) {
        name += (*p == ' ' || *p == ',' || *p == '-') ? '_' : *p;
    }
    return name;
}

// ---- The chain ----

// A script of what happens: 'k' a kill, 'h' the ship hit, a digit d that
// many tenths of a second passing.
struct ChainCase {
    const char* name;
    const char* script;
    std::vector<int> multipliers;  // one per kill, in order
    int after;                     // the multiplier at the end
};

const ChainCase kChainCases[] = {
    {"the first kill scores x1", "k", {1}, 1},
    {"kills within the window raise it", "k5k5k5k", {1, 2, 3, 4}, 4},
    {"it stops at x8", "kkkkkkkkkk", {1, 2, 3, 4, 5, 6, 7, 8, 8, 8}, 8},
    {"the window passing loses it", "k5k999k", {1, 2, 1}, 1},
    {"a kill just inside the window keeps it", "k991k", {1, 2}, 2},
    {"a hit loses it at once", "kkkhk", {1, 2, 3, 1}, 1},
    {"a hit with no chain changes nothing", "hk", {1}, 1},
};

class ChainRules : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainRules, FollowsItsScript) {
    const ChainCase& c = GetParam();
    Chain chain;
    std::vector<int> got;
    for (const char* p = c.script; *p != '\0'; ++p) {
        if (*p == 'k') {
            got.push_back(chain.Kill());
        } else if (*p == 'h') {
            chain.Break();
        } else {
            // Tenths, in frame-sized steps as the world runs them.
            for (int i = 0; i < (*p - '0') * 6; ++i) {
                chain.Step(1.0f / 60.0f);
            }
        }
    }
    EXPECT_EQ(got, c.multipliers);
    EXPECT_EQ(chain.Multiplier(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainRules, ::testing::ValuesIn(kChainCases),
                         [](const auto& param) { return TestName(param.param.name); });

TEST(ChainRules, PointsAreMultipliedWithinTheInt32Range) {
    EXPECT_EQ(ChainedPoints(15, 8), 120);
    EXPECT_EQ(ChainedPoints(INT32_MAX / 2, 8), INT32_MAX);
    EXPECT_EQ(ChainedPoints(-1000000000, 8), INT32_MIN);
}

// ---- Grazing ----

// The ship at pixel (96, 256), 32 x 32: its hit box is x 106..118 and
// y 256..273, so the near zone is x 100..124 and y 250..279. Bullets are
// 4 x 6 pixels.
Ship GrazeShip() {
    Ship ship;
    ship.active = 1;
    ship.animationState = kShipIdle;
    ship.width = 32;
    ship.height = 32;
    ship.x = 96 / 240.0f;
    ship.y = 256 / 320.0f;
    return ship;
}

// A bullet's way, point by point in pixels of its top-left; a point with
// x < 0 means the bullet has left the screen (its record is free).
struct Point2 {
    int x;
    int y;
};
struct GrazeCase {
    const char* name;
    std::vector<Point2> path;
    int grazes;
    int32_t weaponType = 8;
    bool entering = false;
};

std::vector<Point2> Column(int x, int fromY, int toY, int step) {
    std::vector<Point2> path;
    for (int y = fromY; y <= toY; y += step) {
        path.push_back({x, y});
    }
    return path;
}

std::vector<Point2> Then(std::vector<Point2> a, const std::vector<Point2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const GrazeCase kGrazeCases[] = {
    {"passing just beside the box", Then(Column(121, 200, 310, 10), {{-1, 0}}), 1},
    {"passing outside the margin", Then(Column(126, 200, 310, 10), {{-1, 0}}), 0},
    {"near on two frames, then away", {{121, 250}, {121, 255}, {140, 260}}, 1},
    {"grazing twice scores once", {{121, 250}, {140, 255}, {121, 260}, {140, 265}, {-1, 0}}, 1},
    {"through the box is a hit, no graze", Then(Column(110, 200, 300, 10), {{-1, 0}}), 0},
    {"near, then a hit", {{121, 250}, {112, 260}, {140, 270}}, 0},
    {"near when it leaves the screen", {{121, 270}, {-1, 0}}, 1},
    {"a laser that hits and flies on", Then(Column(112, 240, 300, 10), {{-1, 0}}), 0, 6},
    {"the entering ship is not grazed", Then(Column(121, 200, 310, 10), {{-1, 0}}), 0, 8, true},
};

class GrazeRules : public ::testing::TestWithParam<GrazeCase> {};

TEST_P(GrazeRules, ScoreOnlyABulletThatPassesNearWithoutTouching) {
    const GrazeCase& c = GetParam();
    Ship ship = GrazeShip();
    if (c.entering) {
        ship.animationState = kShipEntering;
    }
    Graze graze;
    graze.Reset(2, kBulletPoolSize);
    Bullet bullet;
    bullet.width = 4;
    bullet.height = 6;
    bullet.active = 1;
    bullet.weaponType = c.weaponType;
    int grazes = 0;
    for (const Point2& at : c.path) {
        bool hit = false;
        if (at.x < 0) {
            bullet.active = 0;
        } else {
            bullet.x = static_cast<float>(at.x) / 240.0f;
            bullet.y = static_cast<float>(at.y) / 320.0f;
            hit = HitPlayer(bullet, ship);
        }
        grazes += graze.Step(1, 3, bullet, ship, hit) ? 1 : 0;
    }
    EXPECT_EQ(grazes, c.grazes);
    // The record is free again once the bullet has gone.
    if (bullet.active == 0) {
        EXPECT_EQ(graze.MarkOf(1, 3), Graze::MarkNone);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GrazeRules, ::testing::ValuesIn(kGrazeCases),
                         [](const auto& param) { return TestName(param.param.name); });

TEST(GrazeRules, ARecordFiredAgainCanGrazeAgainAndOutOfRangeIsIgnored) {
    const Ship ship = GrazeShip();
    Graze graze;
    graze.Reset(1, kBulletPoolSize);
    Bullet bullet;
    bullet.width = 4;
    bullet.height = 6;
    for (int shot = 0; shot < 2; ++shot) {
        bullet.active = 1;
        bullet.x = 121 / 240.0f;
        bullet.y = 260 / 320.0f;
        EXPECT_FALSE(graze.Step(0, 0, bullet, ship, false));
        bullet.active = 0;
        EXPECT_TRUE(graze.Step(0, 0, bullet, ship, false)) << "shot " << shot;
    }
    bullet.active = 1;
    EXPECT_FALSE(graze.Step(1, 0, bullet, ship, false));
    EXPECT_FALSE(graze.Step(0, kBulletPoolSize, bullet, ship, false));
    EXPECT_FALSE(graze.Step(-1, 0, bullet, ship, false));
}

// ---- In the world ----

// Stage 1 in play with `count` released, motionless enemies worth 15 each
// and the player steering at (0.4, 0.8), under the rules given.
void StartWithEnemies(World& world, ScoreRules rules, int count) {
    std::vector<TestEnemy> enemies;
    for (int i = 0; i < count; ++i) {
        enemies.push_back({0, 0, 0.1f + 0.1f * static_cast<float>(i)});
    }
    StartPlaying(world, MakeFile({QuietTemplate(10, 15)}, {MakeStage(enemies, -1)}));
    world.rules = rules;
    world.Update(0.01f);
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(world.enemies[static_cast<size_t>(i)].active, 1);
        world.enemies[static_cast<size_t>(i)].y = 0.3f;
    }
    PlacePlayer(world, 0.4f, 0.8f);
}

void Destroy(World& world, int index) {
    world.enemies[static_cast<size_t>(index)].hitPoints = 0;
    world.Update(0.05f);
}

// A bullet of enemy 0 that hits the player on the next frame.
void HitThePlayer(World& world) {
    Bullet& bullet = world.enemies[0].BulletAt(4);
    bullet.active = 1;
    bullet.weaponType = 8;
    bullet.ySpeed = 0.0f;
    bullet.x = 0.4f + 12 / 240.0f;
    bullet.y = 0.8f + 2 / 320.0f;
    world.Update(0.01f);
}

TEST(ScoringInTheWorld, KillsScoreTheirOwnPointsUnderClassicAndChainedUnderArcade) {
    struct Case {
        ScoreRules rules;
        bool hitAfterSecond;
        int32_t score;
        int32_t multiplier;
    };
    const Case cases[] = {
        {ScoreRules::Classic, false, 45, 1},
        {ScoreRules::Classic, true, 45, 1},
        {ScoreRules::Arcade, false, 15 + 30 + 45, 3},
        {ScoreRules::Arcade, true, 15 + 30 + 15, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rules == ScoreRules::Classic ? "classic" : "arcade") +
                     (c.hitAfterSecond ? ", hit after the second kill" : ""));
        World world;
        StartWithEnemies(world, c.rules, 3);
        Destroy(world, 0);
        Destroy(world, 1);
        if (c.hitAfterSecond) {
            HitThePlayer(world);
            EXPECT_LT(world.player.hitPoints, 100);
        }
        Destroy(world, 2);
        EXPECT_EQ(world.score, c.score);
        EXPECT_EQ(world.extraLifePoints, c.score);
        EXPECT_EQ(world.tally.kills, 3);
        EXPECT_EQ(world.popups.ActiveCount(), 3) << "one pop-up per kill";
        EXPECT_EQ(world.chain.Multiplier(), c.rules == ScoreRules::Arcade ? c.multiplier : 1);
    }
}

TEST(ScoringInTheWorld, AGrazeScoresAndSparksOnlyUnderArcade) {
    for (ScoreRules rules : {ScoreRules::Classic, ScoreRules::Arcade}) {
        const bool arcade = rules == ScoreRules::Arcade;
        SCOPED_TRACE(arcade ? "arcade" : "classic");
        World world;
        StartWithEnemies(world, rules, 1);
        Bullet& bullet = world.enemies[0].BulletAt(2);
        bullet.active = 1;
        bullet.weaponType = 8;
        bullet.down = 1;
        bullet.ySpeed = 0.6f;
        bullet.x = (96 + 25) / 240.0f;  // 3 pixels right of the hit box
        bullet.y = 0.7f;
        for (int i = 0; i < 40 && bullet.active == 1; ++i) {
            world.Update(1.0f / 60.0f);
        }
        EXPECT_EQ(world.player.hitPoints, 100);
        EXPECT_EQ(world.score, arcade ? kGrazePoints : 0);
        int sparks = 0;
        for (const Explosion& explosion : world.explosions) {
            sparks += explosion.active == 1 && explosion.kind == kExplosionSpark ? 1 : 0;
        }
        EXPECT_EQ(sparks, arcade ? 1 : 0);
    }
}

TEST(ScoringInTheWorld, ANewGameTakesItsRulesAndStartsWithoutAChain) {
    World world;
    StartWithEnemies(world, ScoreRules::Arcade, 2);
    Destroy(world, 0);
    Destroy(world, 1);
    ASSERT_EQ(world.chain.Multiplier(), 2);
    world.LoadStage(WorldTestSprites(), WorldSounds(), MakeFile({QuietTemplate()}, {}),
                    ScoreRules::Arcade);
    EXPECT_EQ(world.rules, ScoreRules::Arcade);
    EXPECT_EQ(world.chain.Multiplier(), 1);
    world.LoadStage(WorldTestSprites(), WorldSounds(), MakeFile({QuietTemplate()}, {}));
    EXPECT_EQ(world.rules, ScoreRules::Classic) << "the rules of a world told nothing";
}

}  // namespace
