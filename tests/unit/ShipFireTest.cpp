// Firing patterns: where each weapon type places its bullets, with which
// speeds, bonus speeds and flags, its interval and limit, and the rotating,
// switching and aimed patterns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShipFixture.h"

namespace {

// Checks Ship::Fire against tables of expected bullets. ArmShip puts a ship in a known state, a
// test calls Fire or Update, and the bullets are then read back from the pool by slot. Positions
// are fractions of a 240 by 320 screen, so pixel offsets are divided by those sizes. Two counts
// matter throughout: liveBulletCount is the ship's own counter, which a test may set freely, while
// CountLiveBullets reflects the active bullets in the pool. The two can differ after a shot.
constexpr float kShipX = 0.4f;
constexpr float kShipY = 0.5f;
// Gun points of the test ship in pixels.
constexpr float kGunX[4] = {4, 28, 11, 21};
constexpr float kGunY[4] = {12, 12, 22, 22};

// One expected bullet, with speeds as magnitudes in most patterns and the four flags giving the
// direction. The field order matters because the tables fill it by position: y comes before x for
// the speeds and the bonus speeds, but x before y for the place.
struct Shot {
    float x, y;
    float ySpeed, xSpeed;
    float yBonus, xBonus;
    int32_t up, down, left, right;
    int32_t animation;  // -1: not checked
};

// A bullet leaving gun `gun` with the given bullet width.
Shot FromGun(int gun, int32_t bulletWidth, float ySpeed, float xSpeed, int32_t up, int32_t down,
             int32_t left, int32_t right, int32_t animation, float yBonus = 0, float xBonus = 0) {
    // The bullet is centred on the gun point across, and its top edge sits on the point. For gun 0
    // and a width of 10, x is 0.4 + 4/240 - 10/480 = 0.3958.
    return Shot{kShipX + kGunX[gun] / 240.0f - bulletWidth / 480.0f,
                kShipY + kGunY[gun] / 320.0f,
                ySpeed,
                xSpeed,
                yBonus,
                xBonus,
                up,
                down,
                left,
                right,
                animation};
}

// What one call of Fire should leave behind. liveAfter is kept apart from the number of shots
// because the counter does not follow the pool for every type: type 7 places one bullet and leaves
// 0, type 12 places four and leaves 1.
struct FireCase {
    int32_t type;
    float interval;           // expected afterwards
    int32_t limit;            // expected afterwards
    int32_t liveAfter;        // live bullet count afterwards
    std::vector<Shot> shots;  // in slot order from slot 0
};

std::vector<FireCase> FireCases() {
    // Animation 0 is 2 by 6 pixels in the test collection, so h0 is 6/320 = 0.01875 and w0 is
    // 2/240. A change to the fixture sizes moves these expectations along with it.
    const float h0 = BulletHeight(0) / 320.0f;
    const float w0 = BulletWidth(0) / 240.0f;
    std::vector<FireCase> cases;
    auto twin = [&](int32_t type, float interval, int32_t limit, float ys, float xs) {
        cases.push_back({type,
                         interval,
                         limit,
                         2,
                         {{kShipX + 0.02f, kShipY + h0 * 0.5f, ys, xs, 0, 0, 1, 0, 0, 0, -1},
                          {kShipX + 0.1f, kShipY + h0 * 0.5f, ys, xs, 0, 0, 1, 0, 0, 0, -1}}});
    };
    twin(0, 0.2f, 15, 0.64f, 0.3f);
    twin(1, 0.12f, 20, 0.73f, 0.3f);
    twin(5, 0.4f, 10, 0.4f, 0.5f);

    // Both side missiles share the same speeds and bonus speeds; only the left or right flag and
    // the x offset tell them apart. The middle one has neither flag and no x speed.
    const Shot missileLeft{kShipX + 0.02f, kShipY, 0.5f, 0.3f, -1.0f, -0.2f, 1, 0, 1, 0, -1};
    const Shot missileRight{kShipX + 0.1f, kShipY, 0.5f, 0.3f, -1.0f, -0.2f, 1, 0, 0, 1, -1};
    const Shot missileMiddle{kShipX + 0.055f, kShipY, 0.6f, 0.0f, -1.0f, 0.0f, 1, 0, 0, 0, -1};
    cases.push_back({3, 0.3f, 12, 2, {missileLeft, missileRight}});
    // The middle missile comes last because the shots are compared slot by slot, and the pair
    // takes slots 0 and 1.
    cases.push_back({4, 0.3f, 12, 3, {missileLeft, missileRight, missileMiddle}});

    // The count serves both as the expected counter and as the switch for the third, middle
    // bullet, which starts slightly higher than the outer two (h0 * 0.1 against h0 * 0.5).
    auto laser = [&](int32_t type, float interval, int32_t limit, int count, float ys) {
        FireCase c{type, interval, limit, count, {}};
        c.shots.push_back({kShipX + 0.03f, kShipY + h0 * 0.5f, ys, 0.5f, 0, 0, 1, 0, 0, 0, -1});
        c.shots.push_back({kShipX + 0.1f, kShipY + h0 * 0.5f, ys, 0.5f, 0, 0, 1, 0, 0, 0, -1});
        if (count == 3) {
            c.shots.push_back({kShipX + 0.05f, kShipY + h0 * 0.1f, ys, 0.5f, 0, 0, 1, 0, 0, 0, -1});
        }
        cases.push_back(c);
    };
    laser(6, 0.04f, 8, 2, 1.5f);
    laser(19, 0.045f, 12, 2, 1.48f);
    laser(21, 0.045f, 18, 3, 1.48f);

    cases.push_back({7,
                     0.045f,
                     20,
                     0,
                     {{kShipX + w0 * 0.5f, kShipY + 0.05f, 1.1f, 0.2f, 0, 0, 1, 0, 0, 0, -1}}});

    // Gun patterns keep the ship's interval (0.7) and limit (15).
    for (int32_t type : {8, 13}) {
        FireCase c{type, 0.7f, 15, 4, {}};
        for (int gun = 0; gun < 4; ++gun) {
            c.shots.push_back(FromGun(gun, BulletWidth(8), 0.5f, 0.0f, 0, 1, 0, 0, 8));
        }
        cases.push_back(c);
    }
    {
        // Three per gun while live <= limit - 3: all four guns fit in 15.
        FireCase c{10, 0.7f, 15, 12, {}};
        for (int gun = 0; gun < 4; ++gun) {
            // The three bullets of a gun differ only in their side flag: left, none, right. The x
            // offset uses the width of animation 0, although animation 8 is expected; taking
            // BulletWidth(8) here would move the expected x by 8/480.
            c.shots.push_back(FromGun(gun, BulletWidth(0), 0.5f, 0.2f, 0, 1, 1, 0, 8));
            c.shots.push_back(FromGun(gun, BulletWidth(0), 0.5f, 0.2f, 0, 1, 0, 0, 8));
            c.shots.push_back(FromGun(gun, BulletWidth(0), 0.5f, 0.2f, 0, 1, 0, 1, 8));
        }
        cases.push_back(c);
    }
    {
        // Eight per gun while live <= limit - 8: with 15 only the first gun.
        FireCase c{11, 0.7f, 15, 8, {}};
        // Columns are up, down, left, right. The four straight directions come first and the four
        // diagonals after them, which is what the i >= 4 test below relies on when it gives only
        // the diagonals a bonus speed.
        const int32_t star[8][4] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0},
                                    {0, 1, 0, 1}, {0, 1, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 1}};
        for (int i = 0; i < 8; ++i) {
            const bool diagonal = i >= 4;
            c.shots.push_back(FromGun(0, BulletWidth(0), 0.5f, 0.5f, star[i][0], star[i][1],
                                      star[i][2], star[i][3], 12, diagonal ? -0.1812f : 0.0f,
                                      diagonal ? -0.0844f : 0.0f));
        }
        cases.push_back(c);
    }
    {
        // One per gun, steps 0 to 3 of the spin: down, down-right, right, up-right.
        const float d = -0.1414f;
        // The counter ends at 1 although four bullets are placed, so the later guns are not held
        // back by the earlier ones.
        cases.push_back({12,
                         0.7f,
                         15,
                         1,
                         {FromGun(0, BulletWidth(0), 0.7f, 0.7f, 0, 1, 0, 0, 11),
                          FromGun(1, BulletWidth(0), 0.7f, 0.7f, 0, 1, 0, 1, 11, d, d),
                          FromGun(2, BulletWidth(0), 0.7f, 0.7f, 0, 0, 0, 1, 11),
                          FromGun(3, BulletWidth(0), 0.7f, 0.7f, 1, 0, 0, 1, 11, d, d)}});
    }
    // The two types differ here only in their interval. The speeds are 0.5 split at 15 degrees
    // from straight up: 0.48295 is 0.5 * cos 15 and 0.1294 is 0.5 * sin 15.
    for (int32_t type : {14, 15}) {
        cases.push_back({type,
                         type == 14 ? 0.05f : 0.3f,
                         20,
                         1,
                         {{kShipX + 0.0625f, kShipY - 0.025f, 0.48295f, 0.1294f, 0.57f, 0.1f, 1, 0,
                           1, 0, -1}}});
    }
    cases.push_back({16,
                     0.1f,
                     20,
                     4,
                     {{kShipX + 5 / 240.0f, kShipY, 0.97f, 0, 0, 0, 1, 0, 0, 0, -1},
                      {kShipX + 10 / 240.0f, kShipY - 0.025f, 0.97f, 0, 0, 0, 1, 0, 0, 0, -1},
                      {kShipX + 20 / 240.0f, kShipY - 0.025f, 0.97f, 0, 0, 0, 1, 0, 0, 0, -1},
                      {kShipX + 25 / 240.0f, kShipY, 0.97f, 0, 0, 0, 1, 0, 0, 0, -1}}});
    {
        // Centres a 2 pixel bullet on the 32 pixel ship: 0.4 + 32/480 - 2/480 = 0.4625. The five
        // bullets share this start and fan out by speed alone, each pair of speeds having a length
        // of about 0.5.
        const float fanX = kShipX + kShipWidth / 480.0f - BulletWidth(0) / 480.0f;
        cases.push_back({17,
                         0.15f,
                         20,
                         5,
                         {{fanX, kShipY, 0.453f, 0.211f, 0.5f, 0, 1, 0, 1, 0, 0},
                          {fanX, kShipY, 0.488f, 0.108f, 0.5f, 0, 1, 0, 1, 0, 0},
                          {fanX, kShipY, 0.5f, 0.0f, 0.5f, 0, 1, 0, 0, 0, 0},
                          {fanX, kShipY, 0.488f, 0.108f, 0.5f, 0, 1, 0, 0, 1, 0},
                          {fanX, kShipY, 0.453f, 0.211f, 0.5f, 0, 1, 0, 0, 1, 0}}});
    }
    {
        const float sx = kShipX + 0.0625f;
        const float sy = kShipY + 0.05f;
        // All five start at one point with the same speeds; the fan comes from the x bonus speed
        // and the side flags, running from right to left.
        cases.push_back({18,
                         0.2f,
                         20,
                         5,
                         {{sx, sy, 0.4f, 0.3f, -0.6f, -0.5f, 1, 0, 0, 1, -1},
                          {sx, sy, 0.4f, 0.3f, -0.6f, -0.4f, 1, 0, 0, 1, -1},
                          {sx, sy, 0.4f, 0.3f, -0.6f, 0.0f, 1, 0, 0, 0, -1},
                          {sx, sy, 0.4f, 0.3f, -0.6f, -0.4f, 1, 0, 1, 0, -1},
                          {sx, sy, 0.4f, 0.3f, -0.6f, -0.5f, 1, 0, 1, 0, -1}}});
    }
    // No gun: nothing placed, interval and limit kept.
    cases.push_back({2, 0.7f, 15, 0, {}});
    // Type 9 has no entry because it fires nothing without a target, and the table is run with a
    // null one. It has its own test below.
    cases.push_back({20, 0.7f, 15, 0, {}});
    return cases;
}

// A test ship at (0.4, 0.5) with guns, a full pool, interval 0.7, limit 15.
void ArmShip(Ship& ship, int32_t type) {
    // The setup comes first so that the values below stand whatever it assigns. No entry in the
    // table sets an interval of 0.7, so finding 0.7 after a shot shows that the type left it
    // alone.
    SetUpShip(ship, type);
    ship.x = kShipX;
    ship.y = kShipY;
    ship.fireInterval = 0.7f;
    ship.bulletLimit = 15;
}

// Runs each table entry on a fresh ship, so that every pattern starts at its first step and fills
// the pool from slot 0.
TEST(ShipFireTest, EveryWeaponTypePlacesItsBullets) {
    for (const FireCase& c : FireCases()) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        Ship ship;
        ArmShip(ship, c.type);
        EXPECT_EQ(ship.Fire(0.016f, nullptr), 1);
        EXPECT_FLOAT_EQ(ship.fireInterval, c.interval);
        EXPECT_EQ(ship.bulletLimit, c.limit);
        EXPECT_EQ(ship.liveBulletCount, c.liveAfter);
        // Guards against extra bullets: the loop below looks only at the slots that the table
        // names.
        EXPECT_EQ(ship.CountLiveBullets(), static_cast<int>(c.shots.size()));
        for (size_t i = 0; i < c.shots.size(); ++i) {
            SCOPED_TRACE("bullet " + std::to_string(i));
            const Shot& want = c.shots[i];
            const Bullet& got = ship.BulletAt(static_cast<int>(i));
            EXPECT_EQ(got.active, 1);
            EXPECT_EQ(got.weaponType, c.type);
            // Positions get a tolerance because sums of fractions may round differently in the
            // ship and in the table. Speeds are plain constants and are compared more tightly.
            EXPECT_NEAR(got.x, want.x, 1e-6f);
            EXPECT_NEAR(got.y, want.y, 1e-6f);
            EXPECT_FLOAT_EQ(got.ySpeed, want.ySpeed);
            EXPECT_FLOAT_EQ(got.xSpeed, want.xSpeed);
            EXPECT_FLOAT_EQ(got.yBonusSpeed, want.yBonus);
            EXPECT_FLOAT_EQ(got.xBonusSpeed, want.xBonus);
            EXPECT_EQ(got.up, want.up);
            EXPECT_EQ(got.down, want.down);
            EXPECT_EQ(got.left, want.left);
            EXPECT_EQ(got.right, want.right);
            if (want.animation >= 0) {
                EXPECT_EQ(got.animationIndex, want.animation);
            }
        }
    }
}

// Tries each type at the highest counter value that still lets it fire and at one above. For most
// types that value is the limit less the bullets in one volley: type 4 gives 12 - 3 = 9 and type
// 18 gives 20 - 5 = 15. For types 10 and 11 it is the room needed by one gun, 15 - 3 and 15 - 8.
// Type 16 stops at 15 although it places four bullets.
TEST(ShipFireTest, EachTypeSkipsAShotThatWouldPassItsLimit) {
    struct Case {
        int32_t type;
        int32_t liveFires;  // highest live count that still places bullets
    };
    // Limits: 0:15 1:20 5:10 3,4:12 6:8 19:12 21:18 7:20, gun types keep 15,
    // 14 to 18 use the pool of 20.
    const Case cases[] = {{0, 13},  {1, 18},  {5, 8},   {3, 10},  {4, 9},   {6, 6},  {19, 10},
                          {21, 15}, {7, 19},  {8, 14},  {13, 14}, {10, 12}, {11, 7}, {12, 14},
                          {14, 19}, {15, 19}, {16, 15}, {17, 15}, {18, 15}};
    for (const Case& c : cases) {
        for (int32_t live : {c.liveFires, c.liveFires + 1}) {
            Ship ship;
            ArmShip(ship, c.type);
            // Only the counter is raised and the pool stays empty, so a refused shot can come only
            // from the limit check, and an active bullet can come only from this shot.
            ship.liveBulletCount = live;
            ship.Fire(0.016f, nullptr);
            EXPECT_EQ(ship.CountLiveBullets() > 0, live == c.liveFires)
                << "type " << c.type << " live " << live;
        }
    }
}

TEST(ShipFireTest, AShotStopsWhenThePoolIsFull) {
    Ship ship;
    ArmShip(ship, 16);
    for (int slot = 0; slot < kBulletPoolSize; ++slot) {
        // Leaves two holes in a full pool. The x of 0.9 marks the old bullets, so an overwritten
        // slot would show.
        ship.BulletAt(slot).active = slot != 7 && slot != 12;
        ship.BulletAt(slot).x = 0.9f;
    }
    // The counter must be 0 here, or the limit check could stop the shot before the search for
    // free slots is reached.
    ship.liveBulletCount = 0;
    EXPECT_EQ(ship.Fire(0.016f, nullptr), 1);
    // Only the two free slots take bullets, in slot order.
    EXPECT_EQ(ship.CountLiveBullets(), kBulletPoolSize);
    EXPECT_NEAR(ship.BulletAt(7).x, kShipX + 5 / 240.0f, 1e-6f);
    EXPECT_NEAR(ship.BulletAt(12).x, kShipX + 10 / 240.0f, 1e-6f);
    EXPECT_FLOAT_EQ(ship.BulletAt(0).x, 0.9f);

    // The same shot again with no free slot: Fire still returns 1 and the pool stays as full as it
    // was.
    ship.liveBulletCount = 0;
    EXPECT_EQ(ship.Fire(0.016f, nullptr), 1);
    EXPECT_EQ(ship.CountLiveBullets(), kBulletPoolSize);
}

TEST(ShipFireTest, WithoutAPoolOrAKnownTypeNothingIsPlaced) {
    Ship empty;
    // This ship never had SetupGuns called, so it has no bullets. Type 0 would set the interval to
    // 0.2; the 0.5 found below shows that Fire left before that.
    empty.weaponType = 0;
    EXPECT_EQ(empty.Fire(0.016f, nullptr), 0);
    EXPECT_FLOAT_EQ(empty.fireInterval, 0.5f);

    // Known types run from 0 to 21, so -1 and 22 are the nearest values outside. With a pool, Fire
    // returns 1 even for these: the result does not say that a bullet was placed.
    for (int32_t type : {-1, 22, 1000}) {
        Ship ship;
        ArmShip(ship, type);
        EXPECT_EQ(ship.Fire(0.016f, nullptr), 1);
        EXPECT_EQ(ship.CountLiveBullets(), 0);
        EXPECT_FLOAT_EQ(ship.fireInterval, 0.7f);
    }
}

TEST(ShipFireTest, HomingMissilesStopTheFiringShip) {
    Ship ship;
    ArmShip(ship, 3);
    // All four flags are set so that a direction left uncleared would make the sum below non-zero.
    ship.up = ship.left = ship.right = ship.down = 1;
    ship.Fire(0.016f, nullptr);
    EXPECT_EQ(ship.up + ship.down + ship.left + ship.right, 0);
}

TEST(ShipFireTest, LaserBurstFiresUntilItsLimitIsOutThenWaitsForAllToGo) {
    Ship ship;
    ArmShip(ship, 6);
    ship.fireInterval = 0.04f;
    ship.firing = 1;
    // Each step of 0.05 is longer than the interval of 0.04, so a shot is due in every update. Two
    // bullets are added each time until the limit of 8, then the burst ends.
    const int expected[] = {2, 4, 6, 8, 8, 8};
    for (int live : expected) {
        ship.Update(0.05f);
        EXPECT_EQ(ship.CountLiveBullets(), live);
    }
    EXPECT_EQ(ship.burstOn, 0);
    // Seven of eight gone: still waiting.
    for (int slot = 0; slot < 7; ++slot) {
        ship.BulletAt(slot).active = 0;
    }
    // With one bullet left the limit alone would allow a shot, as 1 + 2 is below 8. The count
    // staying at 1 over two updates shows that the ended burst is what holds fire.
    ship.Update(0.05f);
    ship.Update(0.05f);
    EXPECT_EQ(ship.CountLiveBullets(), 1);
    EXPECT_EQ(ship.burstOn, 0);
    // The last one gone: the next shot starts a new burst.
    ship.BulletAt(7).active = 0;
    // A single update both restarts the burst and fires its first pair.
    ship.Update(0.05f);
    EXPECT_EQ(ship.burstOn, 1);
    EXPECT_EQ(ship.CountLiveBullets(), 2);
}

TEST(ShipFireTest, SweepRunsATenStepCycle) {
    struct Step {
        int32_t left, right;
        float ySpeed, xSpeed;
    };
    // The sweep starts at the left edge, crosses to the right and returns. Each edge is used twice
    // running (steps 4 and 5, then 9 and 0 of the next cycle), while the middle is passed once
    // each way.
    const Step cycle[10] = {
        {1, 0, 0.48295f, 0.1294f}, {1, 0, 0.4955f, 0.06525f}, {0, 0, 0.5f, 0.0f},
        {0, 1, 0.4955f, 0.06525f}, {0, 1, 0.48295f, 0.1294f}, {0, 1, 0.48295f, 0.1294f},
        {0, 1, 0.4955f, 0.06525f}, {0, 0, 0.5f, 0.0f},        {1, 0, 0.4955f, 0.06525f},
        {1, 0, 0.48295f, 0.1294f},
    };
    Ship ship;
    ArmShip(ship, 15);
    // Twelve shots go past the end of the cycle, so shots 10 and 11 must repeat steps 0 and 1.
    // They fit the pool of 20, so shot number and slot number are the same.
    for (int shot = 0; shot < 12; ++shot) {
        ship.Fire(0.016f, nullptr);
        const Bullet& bullet = ship.BulletAt(shot);
        const Step& want = cycle[shot % 10];
        EXPECT_EQ(bullet.active, 1) << shot;
        EXPECT_EQ(bullet.up, 1) << shot;
        EXPECT_EQ(bullet.left, want.left) << shot;
        EXPECT_EQ(bullet.right, want.right) << shot;
        EXPECT_FLOAT_EQ(bullet.ySpeed, want.ySpeed) << shot;
        EXPECT_FLOAT_EQ(bullet.xSpeed, want.xSpeed) << shot;
        EXPECT_EQ(ship.patternStep, (shot + 1) % 10) << shot;
    }
}

TEST(ShipFireTest, GunSpinTurnsOneStepPerBullet) {
    // down, down-right, right, up-right, up, up-left, down-left, left
    const int32_t spin[8][4] = {{0, 1, 0, 0}, {0, 1, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1},
                                {1, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 1, 0}, {0, 0, 1, 0}};
    Ship ship;
    ArmShip(ship, 12);
    for (int shot = 0; shot < 3; ++shot) {
        ship.Fire(0.016f, nullptr);
        // The counter reads 1 after each volley, although the pool holds 4, 8 and then 12 bullets.
        EXPECT_EQ(ship.liveBulletCount, 1);
        for (int gun = 0; gun < 4; ++gun) {
            // The spin carries on between guns and between volleys: the second volley begins at
            // step 4, and the third wraps to step 0 with bullet 8.
            const int index = shot * 4 + gun;
            const int step = index % 8;
            const Bullet& bullet = ship.BulletAt(index);
            EXPECT_EQ(bullet.up, spin[step][0]) << index;
            EXPECT_EQ(bullet.down, spin[step][1]) << index;
            EXPECT_EQ(bullet.left, spin[step][2]) << index;
            EXPECT_EQ(bullet.right, spin[step][3]) << index;
            const bool diagonal =
                (spin[step][0] || spin[step][1]) && (spin[step][2] || spin[step][3]);
            EXPECT_FLOAT_EQ(bullet.xBonusSpeed, diagonal ? -0.1414f : 0.0f) << index;
        }
    }
}

TEST(ShipFireTest, GunStarFiresEightPerGunWhileTheyFit) {
    Ship ship;
    ArmShip(ship, 11);
    // Raised from 15 so that a second gun fits. Type 11 keeps the ship's limit, so the value set
    // here is the one that counts.
    ship.bulletLimit = 20;
    ship.Fire(0.016f, nullptr);
    // 0 <= 12 and 8 <= 12 fit, 16 does not.
    EXPECT_EQ(ship.CountLiveBullets(), 16);
    EXPECT_EQ(ship.liveBulletCount, 16);
    // Slot 8 holds the first bullet of the second gun, which shows that the first gun filled slots
    // 0 to 7.
    EXPECT_NEAR(ship.BulletAt(8).x, kShipX + kGunX[1] / 240.0f - BulletWidth(0) / 480.0f, 1e-6f);
}

// The speed is the direction between the centres scaled to 0.6. For an offset of (0.15, 0.2) the
// distance is 0.25, giving 0.6 * 0.15 / 0.25 = 0.36 across and 0.6 * 0.2 / 0.25 = 0.48 down. The
// down flag is set in every case, so a target above gives a negative y speed, while the x speed
// stays positive and the side flag carries its sign.
TEST(ShipFireTest, AimedShotsTravelAtPointSixTowardTheTarget) {
    // The shooter's centre is at (0.4 + 32/480, 0.2 + 24/640); the target
    // (same size) is placed with its centre 0.25 away.
    struct Case {
        const char* name;
        float dx, dy;
        float ySpeed, xSpeed;
        int32_t left, right;
    };
    const Case cases[] = {
        {"straight below", 0.0f, 0.25f, 0.6f, 0.0f, 0, 0},
        {"below right", 0.15f, 0.2f, 0.48f, 0.36f, 0, 1},
        {"below left", -0.15f, 0.2f, 0.48f, 0.36f, 1, 0},
        {"above", 0.0f, -0.25f, -0.6f, 0.0f, 0, 0},
        // On top of the shooter there is no direction: a plain drop.
        {"same centre", 0.0f, 0.0f, 0.6f, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        Ship ship;
        ArmShip(ship, 9);
        ship.y = 0.2f;
        Ship target;
        SetUpShip(target, 0);
        // Both ships have the same size, so moving the corner by (dx, dy) moves the centre by the
        // same amount.
        target.x = ship.x + c.dx;
        target.y = ship.y + c.dy;
        EXPECT_EQ(ship.Fire(0.016f, &target), 1);
        // The loop below reads four slots, so a wrong count ends the whole test here, including
        // the cases still to come.
        ASSERT_EQ(ship.CountLiveBullets(), 4) << c.name;
        // All four guns expect the same speeds: the aim is taken from the ship's centre, not from
        // each gun, so the bullets fly in parallel.
        for (int gun = 0; gun < 4; ++gun) {
            const Bullet& bullet = ship.BulletAt(gun);
            EXPECT_EQ(bullet.down, 1) << c.name;
            EXPECT_EQ(bullet.up, 0) << c.name;
            EXPECT_NEAR(bullet.ySpeed, c.ySpeed, 1e-5f) << c.name;
            EXPECT_NEAR(bullet.xSpeed, c.xSpeed, 1e-5f) << c.name;
            EXPECT_EQ(bullet.left, c.left) << c.name;
            EXPECT_EQ(bullet.right, c.right) << c.name;
            EXPECT_EQ(bullet.animationIndex, 8);
            EXPECT_EQ(bullet.width, BulletWidth(8));
            EXPECT_NEAR(bullet.x, ship.x + kGunX[gun] / 240.0f - BulletWidth(8) / 480.0f, 1e-6f);
        }
        EXPECT_EQ(ship.liveBulletCount, 4);
    }

    // An aimed bullet fired straight down moves down only, at 0.6 per second.
    Ship ship;
    ArmShip(ship, 9);
    ship.y = 0.2f;
    Ship target;
    SetUpShip(target, 0);
    target.x = ship.x;
    target.y = 0.45f;
    ship.Fire(0.016f, &target);
    Bullet& bullet = ship.BulletAt(0);
    const float x0 = bullet.x;
    const float y0 = bullet.y;
    // Half a second at 0.6 per second is 0.3. With no side flag and no x speed, x must not change.
    bullet.Move(0.5f);
    EXPECT_FLOAT_EQ(bullet.x, x0);
    EXPECT_NEAR(bullet.y, y0 + 0.3f, 1e-5f);

    // Without a target nothing is fired.
    Ship blind;
    ArmShip(blind, 9);
    EXPECT_EQ(blind.Fire(0.016f, nullptr), 1);
    EXPECT_EQ(blind.CountLiveBullets(), 0);
}

TEST(ShipFireTest, AGunWithoutAPositionFiresFromTheShipsCentre) {
    Ship ship;
    // ArmShip would use the normal ship sprite, so the setup is done by hand. This sprite has a
    // single gun, hence the single bullet.
    SetUpShip(ship, 8, kLateGunSprite);
    ship.x = kShipX;
    ship.y = kShipY;
    ship.Fire(0.016f, nullptr);
    ASSERT_EQ(ship.CountLiveBullets(), 1);
    const Bullet& bullet = ship.BulletAt(0);
    // The centre is 16 by 12 pixels into the ship, so x is 0.4 + 16/240 - 10/480 = 0.4458 and y is
    // 0.5 + 12/320 = 0.5375.
    EXPECT_NEAR(bullet.x, kShipX + (kShipWidth / 2) / 240.0f - BulletWidth(8) / 480.0f, 1e-6f);
    EXPECT_NEAR(bullet.y, kShipY + (kShipHeight / 2) / 320.0f, 1e-6f);
}

}  // namespace
