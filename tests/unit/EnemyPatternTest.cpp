// The enemy update, the firing rules, the template copy and the steps of
// the eleven movement patterns.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/EnemyControl.h"
#include "game/EnemyShip.h"
#include "util/System.h"

namespace {

const SpriteCollection& Sprites() {
    return WorldTestSprites();
}

// Enemy sizes in screen units.
constexpr float kW = kTestEnemyWidth / 240.0f;
// Positions are fractions of a 240 by 320 screen, so widths are divided by 240 and heights by 320.
// A size given in pixels has to go through the matching divisor before it can be added to x or y.
constexpr float kH = kTestEnemyHeight / 320.0f;
// The player has one pixel size for both sides, so its width fraction is 4/3 of its height
// fraction.
constexpr float kPW = kTestPlayerSize / 240.0f;
constexpr float kPH = kTestPlayerSize / 320.0f;

// A new enemy and player, placed so that a pattern can run at once: both are active, the enemy has
// entered and the player is below it. Values not set here keep what EnemyShip and Ship start with,
// and several cases depend on those, such as the reach of pattern 0.
struct Scene {
    Scene() {
        enemy.SetSprite(kTestEnemySprite, Sprites());
        enemy.SetupGuns(8, Sprites());
        enemy.active = 1;
        enemy.entered = 1;
        enemy.x = 0.5f;
        enemy.y = 0.3f;
        player.SetSprite(kPlayerSprite, Sprites());
        player.SetupGuns(0, Sprites());
        player.active = 1;
        player.x = 0.45f;
        // y grows downward, so 0.8 is below the enemy's 0.3. Cases that do not place the player
        // get this spot.
        player.y = 0.8f;
    }
    // Puts the enemy's centre at (cx, cy).
    void CentreAt(float cx, float cy) {
        // x and y hold the upper left corner, so half the size comes off. The enemy is 20 pixels
        // wide, kW / 2 is about 0.0417, and a centre of 0.5 gives x 0.4583.
        enemy.x = cx - kW * 0.5f;
        enemy.y = cy - kH * 0.5f;
    }
    // Uses the player's own half size, so the distance between the two centres is just the
    // difference of the arguments, whatever the ships measure.
    void PlayerCentreAt(float cx, float cy) {
        player.x = cx - kPW * 0.5f;
        player.y = cy - kPH * 0.5f;
    }
    // Compares the four direction flags exactly, so a flag left over from an earlier state fails
    // as surely as a missing one. The order is up, down, left, right: (0, 1, 1, 0) is down and
    // left.
    bool Flags(int u, int d, int l, int r) const {
        return enemy.up == u && enemy.down == d && enemy.left == l && enemy.right == r;
    }
    EnemyShip enemy;
    Ship player;
};

// One frame of one pattern: setup changes a new Scene, the pattern runs once, and check reads what
// it decided.
struct PatternCase {
    std::string name;
    int32_t pattern;
    std::function<void(Scene&)> setup;
    std::function<void(const Scene&)> check;
    // The tables leave this out, so a case runs one frame of 0.01 s. That is why timers that start
    // at 0 are expected to read 0.01.
    float dt = 0.01f;
};

// Calls RunMovementPattern directly rather than through UpdateEnemy, so the checks see the
// pattern's own choice of flags, speeds and step, without the rest of the enemy update.
void RunCases(const std::vector<PatternCase>& cases) {
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so flags, timers and bullets of one case cannot reach the next.
        Scene scene;
        scene.enemy.movementPattern = c.pattern;
        c.setup(scene);
        RunMovementPattern(scene.enemy, c.dt, scene.player);
        c.check(scene);
    }
}

}  // namespace

TEST(EnemyPatternTest, DescentsAndCircuit) {
    RunCases({
        {"0: swings left within reach", 0,
         [](Scene& s) {
             // Pattern 0 swings about the home x, here 0.5. This centre is 0.05 away and flies on;
             // the next case is 0.11 away and turns. The reach itself is not set, so the value a
             // new EnemyShip holds has to lie between the two.
             s.enemy.homePosition = Vec2(0.5f, -0.2f);
             s.enemy.left = 1;
             s.CentreAt(0.45f, 0.3f);
         },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 1, 1, 0));
             EXPECT_EQ(s.enemy.movementStep, 0);
         }},
        {"0: past the left reach turns right", 0,
         [](Scene& s) {
             s.enemy.homePosition = Vec2(0.5f, -0.2f);
             s.enemy.left = 1;
             s.CentreAt(0.39f, 0.3f);
         },
         [](const Scene& s) {
             // The frame that turns sets only the new direction. Down comes with frames that stay
             // within the reach, as in the case above.
             EXPECT_TRUE(s.Flags(0, 0, 0, 1));
             EXPECT_EQ(s.enemy.movementStep, 1);
         }},
        {"0: past the right reach turns left", 0,
         [](Scene& s) {
             s.enemy.homePosition = Vec2(0.5f, -0.2f);
             s.enemy.right = 1;
             // Step 1 is the rightward half of the swing, so the step is set along with the right
             // flag.
             s.enemy.movementStep = 1;
             s.CentreAt(0.61f, 0.3f);
         },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 0, 1, 0));
             EXPECT_EQ(s.enemy.movementStep, 0);
         }},
        {"0: a right reach of 0 never turns", 0,
         [](Scene& s) {
             s.enemy.homePosition = Vec2(0.5f, -0.2f);
             // A right reach of 0 switches off the turn on the left side too: the centre at 0.05
             // is 0.45 from home, far beyond the 0.11 that turned the enemy above, and it still
             // flies left.
             s.enemy.rightReach = 0.0f;
             s.enemy.left = 1;
             s.CentreAt(0.05f, 0.3f);
         },
         [](const Scene& s) { EXPECT_TRUE(s.Flags(0, 1, 1, 0)); }},
        {"0: below the screen it stops and leaves", 0,
         [](Scene& s) {
             s.enemy.left = 1;
             // This is the corner, not the centre, so at 1.01 the whole enemy is below the bottom
             // edge at 1.0.
             s.enemy.y = 1.01f;
         },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 0, 0, 0));
             EXPECT_EQ(s.enemy.active, 0);
         }},
        {"1: bounces off x 0.1", 1,
         [](Scene& s) {
             s.enemy.left = 1;
             // Pattern 1 bounces at fixed places on the screen and needs no home position. This
             // centre is 0.01 outside the edge, and the turning frame again sets no down flag.
             s.CentreAt(0.09f, 0.3f);
         },
         [](const Scene& s) { EXPECT_TRUE(s.Flags(0, 0, 0, 1)); }},
        {"1: bounces off x 0.9", 1,
         [](Scene& s) {
             s.enemy.right = 1;
             s.CentreAt(0.91f, 0.3f);
         },
         [](const Scene& s) { EXPECT_TRUE(s.Flags(0, 0, 1, 0)); }},
        {"1: descends between the edges", 1,
         [](Scene& s) {
             s.enemy.right = 1;
             s.CentreAt(0.5f, 0.3f);
         },
         [](const Scene& s) { EXPECT_TRUE(s.Flags(0, 1, 0, 1)); }},
        {"2: step 0 flies left", 2, [](Scene& s) { s.CentreAt(0.5f, 0.3f); },
         [](const Scene& s) {
             // Pattern 2 flies a circuit: left to 0.1, down to 0.7, right to 0.8, up to 0.2, then
             // step 0 again. The frame that ends step 0 leaves no flag set, so the next leg starts
             // one frame later.
             EXPECT_TRUE(s.Flags(0, 0, 1, 0));
             EXPECT_EQ(s.enemy.movementStep, 0);
         }},
        {"2: step 0 ends left of 0.1", 2, [](Scene& s) { s.CentreAt(0.09f, 0.3f); },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 0, 0, 0));
             EXPECT_EQ(s.enemy.movementStep, 1);
         }},
        {"2: step 1 ends below 0.7", 2,
         [](Scene& s) {
             s.enemy.movementStep = 1;
             s.CentreAt(0.09f, 0.71f);
         },
         [](const Scene& s) { EXPECT_EQ(s.enemy.movementStep, 2); }},
        {"2: step 2 flies right until 0.8", 2,
         [](Scene& s) {
             s.enemy.movementStep = 2;
             s.CentreAt(0.79f, 0.71f);
         },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 0, 0, 1));
             EXPECT_EQ(s.enemy.movementStep, 2);
         }},
        {"2: step 2 ends right of 0.8", 2,
         [](Scene& s) {
             s.enemy.movementStep = 2;
             s.CentreAt(0.81f, 0.71f);
         },
         [](const Scene& s) { EXPECT_EQ(s.enemy.movementStep, 3); }},
        {"2: step 3 climbs, ends above 0.2", 2,
         [](Scene& s) {
             s.enemy.movementStep = 3;
             s.CentreAt(0.81f, 0.19f);
         },
         [](const Scene& s) { EXPECT_EQ(s.enemy.movementStep, 0); }},
    });
}

TEST(EnemyPatternTest, DivesAndChases) {
    RunCases({
        {"3: step 0 dives", 3, [](Scene& s) { s.enemy.y = 0.1f; },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 1, 0, 0));
             EXPECT_EQ(s.enemy.movementStep, 0);
             EXPECT_EQ(s.enemy.gunTimer, 0.0f);  // only weapon type 9 counts
         }},
        {"3: step 0 ends below 0.2 and restarts the clock", 3,
         [](Scene& s) {
             s.enemy.y = 0.21f;
             // Any value but 0 will do; it lets the check prove that ending the step restarts the
             // clock.
             s.enemy.animationClock = 1.0f;
         },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 0, 0, 0));
             EXPECT_EQ(s.enemy.movementStep, 1);
             EXPECT_EQ(s.enemy.animationClock, 0.0f);
         }},
        {"3: lined up within 10 pixels it fires", 3,
         [](Scene& s) {
             s.enemy.movementStep = 1;
             s.enemy.x = 0.5f;                                              // pixel centre 120 + 10
             // The extra half pixel keeps float rounding away from a pixel border: the player's
             // centre is at 140.5, which counts as 140, exactly 10 from the enemy's 130.
             s.player.x = (130.0f - kTestPlayerSize / 2 + 10.5f) / 240.0f;  // pixel centre 140
             // A full gun timer lets the shot come in this one frame.
             s.enemy.gunTimer = s.enemy.fireInterval;
         },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 1, 0, 0));
             // A shot sets the timer back to 0, which here also shows that the shot came from the
             // timer and not from the step change.
             EXPECT_EQ(s.enemy.gunTimer, 0.0f);
             EXPECT_GT(s.enemy.CountLiveBullets(), 0);
         }},
        {"3: 11 pixels off it only moves", 3,
         [](Scene& s) {
             s.enemy.movementStep = 1;
             s.enemy.x = 0.5f;
             s.player.x = (130.0f - kTestPlayerSize / 2 + 11.5f) / 240.0f;  // pixel centre 141
             // As full as in the case above, so the missing bullet is due to the eleventh pixel
             // and not to waiting.
             s.enemy.gunTimer = s.enemy.fireInterval;
         },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 1, 0, 1));
             EXPECT_EQ(s.enemy.CountLiveBullets(), 0);
         }},
        {"3: waits while the player enters", 3,
         [](Scene& s) {
             s.enemy.movementStep = 1;
             // Left is set beforehand so that untouched flags can be told from chosen ones: step 1
             // would otherwise have set down, as in the two cases above.
             s.enemy.left = 1;
             s.player.animationState = kShipEntering;
         },
         [](const Scene& s) { EXPECT_TRUE(s.Flags(0, 0, 1, 0)); }},
        {"4: step 0 ends below a centre of 0.3", 4, [](Scene& s) { s.CentreAt(0.5f, 0.31f); },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 0, 0, 0));
             EXPECT_EQ(s.enemy.movementStep, 1);
         }},
        {"4: the dive restarts the gun timer at dt without a shot", 4,
         [](Scene& s) {
             s.CentreAt(0.5f, 0.1f);
             s.enemy.gunTimer = s.enemy.fireInterval;
         },
         [](const Scene& s) {
             // The full timer is cleared and then counts this frame, 0 + 0.01, so a dive cannot
             // end with a shot that was saved up.
             EXPECT_FLOAT_EQ(s.enemy.gunTimer, 0.01f);
             EXPECT_EQ(s.enemy.CountLiveBullets(), 0);
         }},
        {"4: closes in at two thirds of the distance", 4,
         [](Scene& s) {
             s.enemy.movementStep = 1;
             s.CentreAt(0.5f, 0.3f);
             s.PlayerCentreAt(0.8f, 0.9f);
         },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 1, 0, 1));
             // The centres are 0.3 apart across and 0.6 down; two thirds of that gives 0.2 and
             // 0.4. The speeds therefore shrink as the enemy closes in.
             EXPECT_NEAR(s.enemy.xSpeed, 0.2f, 1e-5f);
             EXPECT_NEAR(s.enemy.ySpeed, 0.4f, 1e-5f);
         }},
        {"4: a player above gives a climbing speed", 4,
         [](Scene& s) {
             s.enemy.movementStep = 1;
             s.CentreAt(0.5f, 0.6f);
             s.PlayerCentreAt(0.2f, 0.3f);
         },
         [](const Scene& s) {
             // The two axes treat direction differently. Across, the flag gives the side and the
             // speed is positive: 0.3 * 2/3 = 0.2 with left set. Vertically, down stays set and
             // the speed carries the sign: (0.3 - 0.6) * 2/3 = -0.2, so the enemy climbs with its
             // down flag on.
             EXPECT_TRUE(s.Flags(0, 1, 1, 0));
             EXPECT_NEAR(s.enemy.ySpeed, -0.2f, 1e-5f);
             EXPECT_NEAR(s.enemy.xSpeed, 0.2f, 1e-5f);
         }},
    });
}

// Patterns 5 and 6 choose between two behaviours by hit points, and a step number means different
// things in each: step 1 of pattern 5 is a sweep while strong and a wait while weak. Hit points
// and step have to be set together in a case.
TEST(EnemyPatternTest, Bosses) {
    RunCases({
        {"5 strong: step 0 ends below 0.1, the delay counts", 5,
         [](Scene& s) {
             s.enemy.hitPoints = 800;
             s.enemy.y = 0.11f;
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 1);
             EXPECT_FLOAT_EQ(s.enemy.fireDelayTimer, 0.01f);
         }},
        {"5 strong: step 1 sweeps left to 0.1", 5,
         [](Scene& s) {
             s.enemy.hitPoints = 800;
             s.enemy.movementStep = 1;
             s.CentreAt(0.09f, 0.2f);
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 2);
             EXPECT_FLOAT_EQ(s.enemy.fireDelayTimer, 0.01f);  // counted once
         }},
        {"5 strong: step 2 sweeps right to 0.95", 5,
         [](Scene& s) {
             s.enemy.hitPoints = 800;
             s.enemy.movementStep = 2;
             // The strong boss goes from step 2 back to step 1, so it sweeps between 0.1 and 0.95
             // without repeating its entry in step 0.
             s.CentreAt(0.96f, 0.2f);
         },
         [](const Scene& s) { EXPECT_EQ(s.enemy.movementStep, 1); }},
        {"5 weak: step 1 waits half a second", 5,
         [](Scene& s) {
             s.enemy.hitPoints = 499;
             s.enemy.movementStep = 1;
             // One frame makes this 0.505, past the half second by enough that float rounding does
             // not matter.
             s.enemy.fireDelayTimer = 0.495f;
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 2);
             // The timer has to start from 0 again because step 3 measures its 1.8 s with it.
             EXPECT_EQ(s.enemy.fireDelayTimer, 0.0f);
         }},
        {"5 weak: step 2 charges toward the player", 5,
         [](Scene& s) {
             s.enemy.hitPoints = 100;
             s.enemy.movementStep = 2;
             s.CentreAt(0.5f, 0.2f);
             s.PlayerCentreAt(0.3f, 0.74f);
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 3);
             EXPECT_TRUE(s.Flags(0, 1, 1, 0));
             // The charge is timed to reach the player's height as step 3 ends: (0.74 - 0.2) / 1.8
             // s = 0.3.
             EXPECT_NEAR(s.enemy.ySpeed, 0.3f, 1e-5f);
         }},
        {"5 weak: step 3 ends after 1.8 s", 5,
         [](Scene& s) {
             s.enemy.hitPoints = 100;
             s.enemy.movementStep = 3;
             s.enemy.fireDelayTimer = 1.795f;
             s.enemy.down = 1;
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 4);
             EXPECT_TRUE(s.Flags(0, 0, 0, 0));
         }},
        {"5 weak: step 3 ends at the top while climbing", 5,
         [](Scene& s) {
             s.enemy.hitPoints = 100;
             s.enemy.movementStep = 3;
             // The timer is left at its starting 0, far from 1.8 s, so it is the top edge that
             // ends the step here.
             s.enemy.y = -0.01f;
             s.enemy.up = 1;
         },
         [](const Scene& s) { EXPECT_EQ(s.enemy.movementStep, 4); }},
        {"5 weak: step 3 stops at the left edge", 5,
         [](Scene& s) {
             s.enemy.hitPoints = 100;
             s.enemy.movementStep = 3;
             s.enemy.x = -0.01f;
             s.enemy.left = 1;
             s.enemy.down = 1;
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 3);
             // Only the flag toward the edge is dropped; the charge goes on downward and the step
             // stays 3.
             EXPECT_TRUE(s.Flags(0, 1, 0, 0));
         }},
        {"5 weak: step 4 climbs back to step 0", 5,
         [](Scene& s) {
             s.enemy.hitPoints = 100;
             s.enemy.movementStep = 4;
             // The weak boss closes its loop at step 0, where the strong one returns to step 1.
             s.enemy.y = 0.04f;
         },
         [](const Scene& s) { EXPECT_EQ(s.enemy.movementStep, 0); }},
        {"6 calm: step 0 ends below 0.14", 6,
         [](Scene& s) {
             s.enemy.hitPoints = 720;
             s.enemy.y = 0.15f;
         },
         [](const Scene& s) { EXPECT_EQ(s.enemy.movementStep, 1); }},
        {"6 angry: step 0 stays where it is", 6,
         [](Scene& s) {
             // One hit point less than the case above at the same height, which pins the change of
             // behaviour between 720 and 719.
             s.enemy.hitPoints = 719;
             s.enemy.y = 0.15f;
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 0);
             EXPECT_TRUE(s.Flags(0, 0, 0, 0));
         }},
        {"6 angry: above the player it dives", 6,
         [](Scene& s) {
             s.enemy.hitPoints = 100;
             // From step 1, the sweep to the left, the dive in step 3 is reached directly, without
             // step 2, the sweep to the right.
             s.enemy.movementStep = 1;
             s.enemy.x = 0.5f;                                             // pixel centre 130
             // 134.5 counts as pixel 134, 4 away from 130. The next case is 5 away and does not
             // dive, so this window is narrower than the 10 pixels of pattern 3.
             s.player.x = (130.0f - kTestPlayerSize / 2 + 4.5f) / 240.0f;  // pixel centre 134
         },
         [](const Scene& s) { EXPECT_EQ(s.enemy.movementStep, 3); }},
        {"6 angry: 5 pixels off it sweeps on", 6,
         [](Scene& s) {
             s.enemy.hitPoints = 100;
             s.enemy.movementStep = 1;
             s.enemy.x = 0.5f;
             s.player.x = (130.0f - kTestPlayerSize / 2 + 5.5f) / 240.0f;  // pixel centre 135
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 1);
             // It flies left although the player is to its right: the sweep does not steer at the
             // player, it only waits to pass above.
             EXPECT_TRUE(s.Flags(0, 0, 1, 0));
         }},
        {"6 angry: step 2 turns at 0.9", 6,
         [](Scene& s) {
             s.enemy.hitPoints = 100;
             s.enemy.movementStep = 2;
             s.CentreAt(0.91f, 0.2f);
             // The player is far to the left so that the dive, which also ends this sweep, cannot
             // be what changes the step.
             s.PlayerCentreAt(0.1f, 0.9f);
         },
         [](const Scene& s) { EXPECT_EQ(s.enemy.movementStep, 1); }},
        {"6 angry: step 3 ends at the player's level", 6,
         [](Scene& s) {
             s.enemy.hitPoints = 100;
             s.enemy.movementStep = 3;
             s.player.y = 0.8f;
             // The level is measured at the lower edges: this puts the enemy's, y + kH, 0.001
             // beneath the player's, 0.8 + kPH.
             s.enemy.y = 0.8f + kPH - kH + 0.001f;
         },
         [](const Scene& s) { EXPECT_EQ(s.enemy.movementStep, 4); }},
        {"6 angry: step 4 climbs back to 0.2", 6,
         [](Scene& s) {
             s.enemy.hitPoints = 100;
             s.enemy.movementStep = 4;
             // The climb ends at step 1, so the angry boss sweeps again without passing through
             // step 0, where it would stand still.
             s.enemy.y = 0.19f;
         },
         [](const Scene& s) { EXPECT_EQ(s.enemy.movementStep, 1); }},
    });
}

TEST(EnemyPatternTest, WaypointsBrakesTurnsAndFollowers) {
    RunCases({
        {"7: step 0 ends below 0.1", 7, [](Scene& s) { s.enemy.y = 0.11f; },
         [](const Scene& s) { EXPECT_EQ(s.enemy.movementStep, 1); }},
        {"7: at the waypoint height a new one is chosen", 7,
         [](Scene& s) {
             s.enemy.movementStep = 2;
             // The enemy is at the waypoint's height but 0.3 short of it across. Height alone ends
             // the leg and sends it back to step 1, which draws the next waypoint.
             s.CentreAt(0.3f, 0.2f);
             s.enemy.targetX = 0.6f;
             s.enemy.targetY = 0.2f;
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 1);
             EXPECT_TRUE(s.Flags(0, 0, 0, 0));
         }},
        {"7: heads for the waypoint", 7,
         [](Scene& s) {
             s.enemy.movementStep = 2;
             s.CentreAt(0.7f, 0.4f);
             s.enemy.targetX = 0.3f;
             s.enemy.targetY = 0.1f;
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 2);
             EXPECT_TRUE(s.Flags(1, 0, 1, 0));
         }},
        {"8: step 0 accelerates down", 8, [](Scene& s) { s.CentreAt(0.5f, 0.2f); },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 1, 0, 0));
             EXPECT_FLOAT_EQ(s.enemy.yBonusSpeed, 0.001f);
         }},
        {"8: brakes past the middle until it stands", 8,
         [](Scene& s) {
             s.CentreAt(0.5f, 0.51f);
             // The bonus is added to ySpeed, so a negative bonus brakes. One frame takes 0.005
             // off, from -0.096 to -0.101, and that is enough to cancel the ySpeed a new EnemyShip
             // has.
             s.enemy.yBonusSpeed = -0.096f;
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 1);
             EXPECT_NEAR(s.enemy.yBonusSpeed, -0.101f, 1e-6f);
         }},
        {"8: veers up toward the player's side", 8,
         [](Scene& s) {
             s.enemy.movementStep = 1;
             s.CentreAt(0.5f, 0.5f);
             s.PlayerCentreAt(0.2f, 0.9f);
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 2);
             // Only the player's side matters: it is below the enemy, at 0.9, and the enemy still
             // turns up.
             EXPECT_TRUE(s.Flags(1, 0, 1, 0));
         }},
        {"8: leaves past the right edge", 8,
         [](Scene& s) {
             s.enemy.movementStep = 2;
             s.enemy.x = 1.01f;
         },
         [](const Scene& s) {
             // The pattern itself clears active, as UpdateEnemy is not part of this call. Both
             // bonus speeds still grow in the frame in which it leaves.
             EXPECT_EQ(s.enemy.active, 0);
             EXPECT_FLOAT_EQ(s.enemy.xBonusSpeed, 0.0025f);
             EXPECT_FLOAT_EQ(s.enemy.yBonusSpeed, 0.005f);
         }},
        {"9: step 0 dives and counts the gun timer", 9, [](Scene& s) { s.CentreAt(0.5f, 0.2f); },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 1, 0, 0));
             EXPECT_FLOAT_EQ(s.enemy.gunTimer, 0.01f);
             EXPECT_EQ(s.enemy.movementStep, 0);
         }},
        {"9: step 1 turns toward the player", 9,
         [](Scene& s) {
             s.enemy.movementStep = 1;
             s.CentreAt(0.3f, 0.55f);
             s.PlayerCentreAt(0.6f, 0.9f);
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 2);
             EXPECT_TRUE(s.Flags(0, 1, 0, 1));
             // These speeds are fixed, not scaled by distance as in pattern 4: two thirds of 0.3
             // across would be 0.2, not 0.4.
             EXPECT_FLOAT_EQ(s.enemy.xSpeed, 0.4f);
             EXPECT_FLOAT_EQ(s.enemy.ySpeed, 0.2f);
         }},
        {"9: step 2 ends above 0.4 keeping its speed", 9,
         [](Scene& s) {
             s.enemy.movementStep = 2;
             s.enemy.y = 0.39f;
             s.enemy.ySpeed = 0.2f;
             // Down is set, but 0.2 - 0.3 is negative, so the enemy is already climbing when it
             // passes 0.4.
             s.enemy.yBonusSpeed = -0.3f;
             s.enemy.down = 1;
         },
         [](const Scene& s) {
             EXPECT_EQ(s.enemy.movementStep, 3);
             EXPECT_TRUE(s.Flags(0, 0, 0, 0));
             // The frame takes 0.0035 off the bonus and then adds ySpeed into it: 0.2 - 0.3035 =
             // -0.1035. The bonus alone now holds the whole climbing speed.
             EXPECT_NEAR(s.enemy.yBonusSpeed, 0.2f - 0.3035f, 1e-6f);
         }},
        {"9: step 4 falls faster each frame", 9, [](Scene& s) { s.enemy.movementStep = 4; },
         [](const Scene& s) {
             EXPECT_TRUE(s.Flags(0, 1, 0, 0));
             EXPECT_FLOAT_EQ(s.enemy.yBonusSpeed, 0.005f);
         }},
        {"10: without a leader it keeps its flags", 10, [](Scene& s) { s.enemy.down = 1; },
         [](const Scene& s) { EXPECT_TRUE(s.Flags(0, 1, 0, 0)); }},
    });
}

// Pattern 10 makes no decisions of its own: flags, speeds and bonus speeds come from the leader on
// each call, and so does its end. The table above covers a follower whose leader is null.
TEST(EnemyPatternTest, FollowerCopiesItsLeaderAndGoesDownWithIt) {
    Scene scene;
    EnemyShip leader;
    leader.right = 1;
    leader.up = 1;
    leader.xSpeed = 0.33f;
    leader.ySpeed = 0.44f;
    leader.xBonusSpeed = 0.05f;
    leader.yBonusSpeed = 0.06f;
    scene.enemy.movementPattern = 10;
    scene.enemy.leader = &leader;
    // The leader does not fly left, so this flag has to be cleared; merging the flags instead of
    // replacing them would leave it set.
    scene.enemy.left = 1;
    scene.enemy.hitPoints = 50;
    RunMovementPattern(scene.enemy, 0.01f, scene.player);
    EXPECT_TRUE(scene.Flags(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(scene.enemy.xSpeed, 0.33f);
    EXPECT_FLOAT_EQ(scene.enemy.ySpeed, 0.44f);
    EXPECT_FLOAT_EQ(scene.enemy.xBonusSpeed, 0.05f);
    EXPECT_FLOAT_EQ(scene.enemy.yBonusSpeed, 0.06f);
    // Hit points are not among the copied values, so a follower can be shot down by itself.
    EXPECT_EQ(scene.enemy.hitPoints, 50);

    leader.dying = 1;
    RunMovementPattern(scene.enemy, 0.01f, scene.player);
    // A dying leader costs the follower 999999 hit points, leaving -999949. It is not marked dead
    // by the pattern; the following UpdateEnemy finds the hit points used up and reports the death
    // with 0.
    EXPECT_EQ(scene.enemy.hitPoints, 50 - 999999);
    EXPECT_EQ(UpdateEnemy(scene.enemy, 0.01f, scene.player), 0);
}

TEST(EnemyPatternTest, WaypointComesFromTwoDrawsAndIsKeptOnScreen) {
    for (unsigned seed : {1u, 7u, 42u, 1234u, 99999u}) {
        SCOPED_TRACE(seed);
        // The seed is set twice: first to read the two draws here, then to let the pattern draw
        // the same numbers. This holds only while the pattern draws x before y and takes no other
        // random number ahead of them.
        SeedRandom(seed);
        const float wantX = static_cast<float>(Random() % 100) * 0.01f;
        // x can be 0 to 0.99, but y only 0 to 0.495, so waypoints stay in the upper half of the
        // screen.
        const float wantY = static_cast<float>(Random() % 100) * 0.005f;
        Scene scene;
        scene.enemy.movementPattern = 7;
        scene.enemy.movementStep = 1;
        scene.enemy.x = 0.95f;  // far right: no waypoint lies under the enemy
        SeedRandom(seed);
        RunMovementPattern(scene.enemy, 0.01f, scene.player);
        EXPECT_EQ(scene.enemy.movementStep, 2);
        EXPECT_FLOAT_EQ(scene.enemy.targetY, wantY);
        float x = wantX;
        // Repeats the pattern's edge rule: a waypoint within half an enemy of the right edge
        // becomes 1.0, and one that near the left edge is doubled. With half a width of 0.0417,
        // 0.97 becomes 1.0 and 0.03 becomes 0.06.
        if (x + kW * 0.5f > 1.0f) {
            x = 1.0f;
        } else if (x - kW * 0.5f < 0.0f) {
            x *= 2.0f;
        }
        EXPECT_FLOAT_EQ(scene.enemy.targetX, x);
    }
    // Near the left edge the waypoint is doubled.
    for (unsigned seed = 0;; ++seed) {
        // The draw cannot be set directly, so seeds are tried until the first number fits. The
        // loop has no other exit.
        SeedRandom(seed);
        const float wx = static_cast<float>(Random() % 100) * 0.01f;
        // Accepts 0.01 to 0.03. A draw of 0 is left out because doubling it changes nothing, and
        // 0.04 is about where half an enemy fits on the screen.
        if (wx > 0.005f && wx < 0.04f) {
            Scene scene;
            scene.enemy.movementPattern = 7;
            scene.enemy.movementStep = 1;
            // Keeps the enemy away from the waypoint, so that the rule for waypoints under it does
            // not come into play.
            scene.enemy.x = 0.5f;
            SeedRandom(seed);
            RunMovementPattern(scene.enemy, 0.01f, scene.player);
            EXPECT_FLOAT_EQ(scene.enemy.targetX, wx * 2.0f);
            break;
        }
    }
    // A waypoint under the enemy's right half moves to its right edge.
    Scene scene;
    scene.enemy.movementPattern = 7;
    scene.enemy.movementStep = 1;
    for (unsigned seed = 0;; ++seed) {
        SeedRandom(seed);
        const float wx = static_cast<float>(Random() % 100) * 0.01f;
        // Stays clear of both screen edges, so the edge rule cannot change the waypoint as well.
        if (wx > 0.3f && wx < 0.7f) {
            // Puts the waypoint three quarters of the way across the enemy, inside its right half.
            scene.enemy.x = wx - kW * 0.75f;
            // Leaves the generator ready for the call after the loop; a random number drawn in
            // between would spoil the waypoint.
            SeedRandom(seed);
            break;
        }
    }
    RunMovementPattern(scene.enemy, 0.01f, scene.player);
    EXPECT_FLOAT_EQ(scene.enemy.targetX, scene.enemy.x + kW);
}

TEST(EnemyPatternTest, PlainFireShootsEachTimeTheIntervalPasses) {
    Scene scene;
    scene.enemy.fireInterval = 0.1f;
    PlainFire(scene.enemy, 0.06f, scene.player);
    EXPECT_EQ(scene.enemy.CountLiveBullets(), 0);
    PlainFire(scene.enemy, 0.06f, scene.player);
    // 0.06 + 0.06 = 0.12 passes the interval of 0.1. The timer goes to 0 and the extra 0.02 is
    // dropped, so the true rate of fire depends a little on the frame time.
    EXPECT_EQ(scene.enemy.gunTimer, 0.0f);
    EXPECT_EQ(scene.enemy.CountLiveBullets(), 1);
}

TEST(EnemyPatternTest, BurstFireWaitsTheDelayThenFiresUpToTheLimit) {
    Scene scene;
    // Shorter than the 0.1 s frames below, so within the burst the interval does not hold back a
    // shot.
    scene.enemy.fireInterval = 0.05f;
    scene.enemy.bulletLimit = 3;
    scene.enemy.fireDelay = 1.0f;
    for (int i = 0; i < 9; ++i) {
        BurstFire(scene.enemy, 0.1f, scene.player);
    }
    EXPECT_EQ(scene.enemy.CountLiveBullets(), 0);  // 0.9 s of the 1.0 s pause
    int frames = 0;
    // The limit of 20 frames makes a burst that does not come fail in the check below instead of
    // hanging the test.
    while (scene.enemy.liveBulletCount < 3 && frames < 20) {
        BurstFire(scene.enemy, 0.1f, scene.player);
        ++frames;
    }
    EXPECT_EQ(scene.enemy.CountLiveBullets(), 3);
    EXPECT_EQ(scene.enemy.fireDelayTimer, 0.0f);  // the pause starts again
}

TEST(EnemyPatternTest, UpdateScoresADeathOnceAndEndsAfterTheExplosion) {
    Scene scene;
    // The patterns are numbered 0 to 10, so 99 matches none and the flags and speeds stay as the
    // test sets them.
    scene.enemy.movementPattern = 99;
    scene.enemy.hitPoints = 0;
    scene.enemy.down = 1;
    // The death is reported by a single 0; the loop below wants 1 from each later call, so a
    // caller that scores on 0 scores once.
    EXPECT_EQ(UpdateEnemy(scene.enemy, 0.01f, scene.player), 0);
    EXPECT_EQ(scene.enemy.dying, 1);
    EXPECT_EQ(scene.enemy.animationIndex, 1);
    EXPECT_TRUE(scene.Flags(0, 0, 0, 0));
    int frames = 0;
    while (scene.enemy.active == 1 && frames < 100) {
        EXPECT_EQ(UpdateEnemy(scene.enemy, 0.01f, scene.player), 1);
        ++frames;
    }
    // Allows one and a half frames, since the explosion ends on a whole frame and the sum of the
    // clock is rounded.
    EXPECT_NEAR(frames * 0.01f, kTestEnemyExplosionSeconds, 0.015f);
    EXPECT_EQ(scene.enemy.dying, 1);
    EXPECT_EQ(scene.enemy.movementStep, 0);
    // Nothing in this test sets lastContact, so UpdateEnemy stores the address of the player it is
    // given. That player has to outlive any use of the pointer.
    EXPECT_EQ(&scene.player, scene.enemy.lastContact);
}

TEST(EnemyPatternTest, UpdateMovesByFlagsAndLeavesOnlyThroughTheBottom) {
    struct Case {
        const char* name;
        int u, d, l, r;
        float y;
        // The wanted place is the start plus (speed + bonus) * dt: 0.3 * 0.5 = 0.15 across and 0.2
        // * 0.5 = 0.1 vertically. Opposite flags do not cancel out; one of them wins.
        float wantX, wantY;
        int wantActive;
    };
    // Speeds 0.2 + 0.1 bonus horizontally, 0.1 + 0.1 vertically, dt 0.5.
    const Case cases[] = {
        {"left wins over right", 0, 0, 1, 1, 0.5f, 0.5f - 0.15f, 0.5f, 1},
        {"right", 0, 0, 0, 1, 0.5f, 0.5f + 0.15f, 0.5f, 1},
        {"up wins over down", 1, 1, 0, 0, 0.5f, 0.5f, 0.4f, 1},
        {"climbing off the top stays", 1, 0, 0, 0, -0.5f, 0.5f, -0.6f, 1},
        {"down past 1.0 leaves", 0, 1, 0, 0, 0.95f, 0.5f, 1.05f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.enemy.movementPattern = 99;
        scene.enemy.xSpeed = 0.2f;
        scene.enemy.xBonusSpeed = 0.1f;
        scene.enemy.ySpeed = 0.1f;
        scene.enemy.yBonusSpeed = 0.1f;
        scene.enemy.up = c.u;
        scene.enemy.down = c.d;
        scene.enemy.left = c.l;
        scene.enemy.right = c.r;
        scene.enemy.x = 0.5f;
        scene.enemy.y = c.y;
        // The result is 1 even in the case where the enemy leaves, so leaving is not taken for a
        // death; active tells whether the enemy is still in play.
        EXPECT_EQ(UpdateEnemy(scene.enemy, 0.5f, scene.player), 1);
        EXPECT_FLOAT_EQ(scene.enemy.x, c.wantX);
        EXPECT_FLOAT_EQ(scene.enemy.y, c.wantY);
        EXPECT_EQ(scene.enemy.active, c.wantActive);
    }
}

TEST(EnemyPatternTest, HitFlashShowsForHalfASecond) {
    Scene scene;
    scene.enemy.movementPattern = 99;
    scene.enemy.TakeDamage(1);
    // The flash counts 0.3 s here and still shows; the second call brings it to 0.6 s, past the
    // half second, and the normal animation 0 returns.
    UpdateEnemy(scene.enemy, 0.3f, scene.player);
    EXPECT_EQ(scene.enemy.animationIndex, 2);
    UpdateEnemy(scene.enemy, 0.3f, scene.player);
    EXPECT_EQ(scene.enemy.hitFlash, 0);
    EXPECT_EQ(scene.enemy.animationIndex, 0);
}

TEST(EnemyPatternTest, TemplateCopyTakesTheFlightValuesButNotTheFireDelay) {
    EnemyShip source;
    source.SetSprite(kTestEnemySprite, Sprites());
    source.SetupGuns(10, Sprites());
    source.hitPoints = 321;
    source.fireInterval = 0.7f;
    // This and the bombs below differ from the values expected after the copy, 3.5 and 3, so a
    // value carried over by mistake would show.
    source.fireDelay = 0.25f;
    source.bombs = 9;
    source.movementPattern = 7;
    source.scoreValue = 88;
    source.rightReach = 0.3f;
    // Changes one bullet after SetupGuns, so the check can tell copied bullets from a pool set up
    // afresh for the weapon type.
    source.BulletAt(3).damage = 5;
    EnemyShip enemy;
    EnemyShip other;
    // Set to a real ship so that the copy has something to clear; an enemy made from a template
    // must not go on following an earlier leader.
    enemy.leader = &other;
    CopyFromTemplate(enemy, source);
    EXPECT_EQ(enemy.sprite, source.sprite);
    EXPECT_EQ(enemy.hitPoints, 321);
    EXPECT_FLOAT_EQ(enemy.fireInterval, 0.7f);
    EXPECT_FLOAT_EQ(enemy.fireDelay, 3.5f);
    EXPECT_EQ(enemy.bombs, 3);
    EXPECT_EQ(enemy.weaponType, 10);
    EXPECT_EQ(enemy.movementPattern, 7);
    EXPECT_EQ(enemy.scoreValue, 88);
    EXPECT_FLOAT_EQ(enemy.rightReach, 0.3f);
    EXPECT_EQ(enemy.gunLayers, source.gunLayers);
    // The enemy never had SetupGuns called, so its pool comes from the copy. The test stops here
    // if the pool is missing, before BulletAt(3) is used.
    ASSERT_EQ(enemy.BulletCount(), kBulletPoolSize);
    EXPECT_EQ(enemy.BulletAt(3).damage, 5);
    EXPECT_EQ(enemy.BulletAt(3).sprite, source.BulletAt(3).sprite);
    EXPECT_EQ(enemy.leader, nullptr);
}
