// A game left through the quit menu while the ship is still flying in, and
// continued: the ship ends its entry where it always does and stays there,
// and does not fire, with nothing pressed; the continued game's replay
// plays it the same. Opened at several moments of the entry, quit by the
// menu's choice or by the bomb key, the menu closed by its key, by Start or
// by the pen.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "PlayHarness.h"
#include "app/ReplayRun.h"

namespace playtest {
namespace {

enum class Quit { ByChoice, ByBomb };
enum class Close { ByKey, ByStart, ByPen };

struct Way {
    int openAt;  // frames after the gameplay screen was entered (the intro takes 94)
    Quit quit;
    Close close;
};
void PrintTo(const Way& way, std::ostream* out) {
    *out << "opened at frame " << way.openAt << ", quit "
         << (way.quit == Quit::ByChoice ? "by the menu's choice" : "by the bomb key") << ", closed "
         << (way.close == Close::ByKey     ? "by its key"
             : way.close == Close::ByStart ? "by Start"
                                           : "by the pen");
}

class FlyIn : public ::testing::TestWithParam<Way> {};

TEST_P(FlyIn, ContinuedShipEndsItsEntryAndNeitherClimbsNorFires) {
    const Way way = GetParam();
    PlaySession session;
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGame());
    session.RunFrames(way.openAt);
    ASSERT_EQ(session.Player().animationState, kShipEntering) << "still flying in";
    session.game.Press(kVkQuitMenu);
    session.RunFrames(3);
    if (way.quit == Quit::ByChoice) {
        session.game.Press(platform::VkDown);
        session.RunFrames(2);
        session.game.Press(kVkStart);
    } else {
        session.game.Press(kVkBomb);
    }
    ASSERT_TRUE(session.RunUntilScreen(kScreenMainMenu, 20));
    ASSERT_TRUE(session.StartGame());  // Play, then Continue
    ASSERT_EQ(session.game.Context().stage, 0);
    session.RunFrames(5);
    switch (way.close) {
        case Close::ByKey:
            session.game.Press(kVkQuitMenu);
            break;
        case Close::ByStart:
            session.game.Press(kVkStart);
            break;
        case Close::ByPen:
            session.game.Tap(170, 165);  // Resume
            break;
    }
    session.RunFrames(9 * 1000 / 16);
    const Ship& ship = session.Player();
    EXPECT_EQ(session.Gameplay().paused, 0);
    EXPECT_NE(ship.animationState, kShipEntering);
    EXPECT_LE(ship.y * 320.0f, 260.0f);
    EXPECT_GT(ship.y * 320.0f, 255.0f) << "the ship climbed on after its entry";
    EXPECT_EQ(ship.up, 0);
    EXPECT_EQ(ship.firing, 0);
    EXPECT_EQ(session.PlayerShots(), 0);
    EXPECT_EQ(session.TheWorld().score, 0);

    const World& world = session.TheWorld();
    const int32_t score = world.score;
    session.game.Finish();
    const ReplayResult replay = PlayReplayWithoutWindow(
        session.game.ReadFile(GameHarness::Player("replays/last.zrp")), nullptr);
    EXPECT_EQ(replay.outcome, ReplayOutcome::Finished) << "frame " << replay.frame;
    EXPECT_EQ(replay.score, score);
}

std::vector<Way> Ways() {
    std::vector<Way> ways;
    for (int at : {100, 130, 160}) {
        for (Quit quit : {Quit::ByChoice, Quit::ByBomb}) {
            for (Close close : {Close::ByKey, Close::ByStart, Close::ByPen}) {
                ways.push_back({at, quit, close});
            }
        }
    }
    return ways;
}

INSTANTIATE_TEST_SUITE_P(EveryWay, FlyIn, ::testing::ValuesIn(Ways()));

}  // namespace
}  // namespace playtest
