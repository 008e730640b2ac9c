// Playing the game end to end: a game started from the level selection,
// the ship entering and steered by keys and by the pen, automatic fire,
// the bomb, the quit menu by key and by pen with the game continued later,
// and a game lost to the end through the high scores and name entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "PlayHarness.h"
#include "context/GameContext.h"
#include "context/ScreenNames.h"
#include "platform/headless/HeadlessAudio.h"
#include "sprite/SpriteCollection.h"

namespace playtest {
namespace {

const std::string kContinue = GameHarness::Player("Continue.dat");

class Play : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.Boot());
        ASSERT_TRUE(session.StartGame());
    }

    // Holds a key for some frames and lets it go.
    void Hold(uint32_t vk, int frames) {
        session.game.KeyDown(vk);
        session.RunFrames(frames);
        session.game.KeyUp(vk);
        session.RunFrames(1);
    }

    PlaySession session;
};

TEST_F(Play, GameStartsWithTheIntroAndTheShipEntersFromBelow) {
    World& world = session.TheWorld();
    EXPECT_EQ(session.game.Context().stage, 1);
    session.RunFrames(2);
    EXPECT_EQ(world.phase, kPhaseIntro);
    session.Shot("intro");
    ASSERT_TRUE(session.RunUntil([&] { return world.phase == kPhasePlay; }, 200));
    EXPECT_EQ(world.stageNumber, 1);
    EXPECT_EQ(session.Player().animationState, kShipEntering);
    EXPECT_GT(session.Player().y, 1.0f) << "below the screen";
    session.RunFrames(20);
    session.Shot("entering");
    // Pressing down does not stop the climb.
    Hold(platform::VkDown, 10);
    ASSERT_TRUE(session.PlayUntilSteering());
    EXPECT_LE(session.Player().y * 320.0f, 260.0f);
    session.Shot("steering");
}

TEST_F(Play, ShipSteersByKeys) {
    ASSERT_TRUE(session.PlayUntilSteering());
    Ship& ship = session.Player();
    struct Case {
        uint32_t vk;
        float dx, dy;  // signs of the expected movement
    };
    const Case cases[] = {{platform::VkLeft, -1, 0},
                          {platform::VkUp, 0, -1},
                          {platform::VkRight, 1, 0},
                          {platform::VkDown, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        const float x = ship.x;
        const float y = ship.y;
        Hold(c.vk, 20);
        EXPECT_EQ((ship.x > x) - (ship.x < x), static_cast<int>(c.dx));
        EXPECT_EQ((ship.y > y) - (ship.y < y), static_cast<int>(c.dy));
        // Let go, the ship stands.
        const float restX = ship.x;
        const float restY = ship.y;
        session.RunFrames(5);
        EXPECT_EQ(ship.x, restX);
        EXPECT_EQ(ship.y, restY);
    }
}

TEST_F(Play, ShipFollowsThePenAndStopsWhenItIsLifted) {
    ASSERT_TRUE(session.PlayUntilSteering());
    Ship& ship = session.Player();
    auto centre = [&] {
        return Point(PixelX(ship.x) + ship.width / 2, PixelY(ship.y) + ship.height / 2);
    };
    const Point target(centre().x - 60, centre().y - 50);
    session.game.StylusDown(target.x, target.y);
    ASSERT_TRUE(session.RunUntil(
        [&] {
            const Point c = centre();
            return std::abs(c.x - target.x) <= 7 && std::abs(c.y - target.y) <= 7;
        },
        600))
        << "the ship reaches the pen";
    session.Shot("pen");
    // Within the dead zone it stays.
    const float x = ship.x;
    const float y = ship.y;
    session.RunFrames(10);
    EXPECT_NEAR(ship.x, x, 8.0f / 240.0f);
    EXPECT_NEAR(ship.y, y, 8.0f / 320.0f);
    // Dragging to the right, then lifting.
    session.game.StylusMove(target.x + 80, target.y);
    session.RunFrames(15);
    EXPECT_GT(ship.x, x);
    session.game.StylusUp(target.x + 80, target.y);
    session.RunFrames(1);
    const float liftedX = ship.x;
    session.RunFrames(10);
    EXPECT_EQ(ship.x, liftedX);
    EXPECT_EQ(ship.left | ship.right | ship.up | ship.down, 0);
}

TEST_F(Play, StartTogglesAutomaticFire) {
    ASSERT_TRUE(session.PlayUntilSteering());
    EXPECT_EQ(session.Player().firing, 0);
    session.game.Press(kVkStart);
    session.RunFrames(2);
    EXPECT_EQ(session.Player().firing, 1);
    EXPECT_GT(session.PlayerShots(), 0);
    session.RunFrames(30);
    session.Shot("autofire");
    session.game.Press(kVkStart);
    session.RunFrames(1);
    EXPECT_EQ(session.Player().firing, 0);
    // The shots in flight leave the screen and none follow.
    session.RunFrames(200);
    EXPECT_EQ(session.PlayerShots(), 0);
}

TEST_F(Play, ManualFireLastsWhileTheKeyIsHeld) {
    ASSERT_TRUE(session.PlayUntilSteering());
    session.game.KeyDown(kVkFire);
    session.RunFrames(2);
    EXPECT_EQ(session.Player().firing, 1);
    EXPECT_GT(session.PlayerShots(), 0);
    session.game.KeyUp(kVkFire);
    session.RunFrames(1);
    EXPECT_EQ(session.Player().firing, 0);
}

TEST_F(Play, BombClearsTheEnemyShots) {
    ASSERT_TRUE(session.PlayUntilSteering());
    ASSERT_TRUE(session.RunUntil([&] { return session.EnemyShots() >= 2; }, 3 * kMinute))
        << "no enemy fired";
    const int bombs = session.Player().bombs;
    session.game.Press(kVkBomb);
    session.RunFrames(1);
    EXPECT_EQ(session.TheWorld().bombActive, 1);
    EXPECT_EQ(session.Player().bombs, bombs - 1);
    session.RunFrames(1);
    EXPECT_EQ(session.EnemyShots(), 0);
    session.Shot("bomb");
    // Over in a second and a half; then a second bomb may go.
    ASSERT_TRUE(session.RunUntil([&] { return session.TheWorld().bombActive == 0; }, 120));
}

TEST_F(Play, QuitMenuPausesResumesAndQuitsAndTheGameContinuesLater) {
    ASSERT_TRUE(session.PlayUntilSteering());
    session.game.Press(kVkStart);
    session.game.KeyDown(platform::VkLeft);
    session.RunFrames(40);
    session.game.KeyUp(platform::VkLeft);
    session.RunFrames(1);

    session.game.Press(kVkQuitMenu);
    session.RunFrames(1);
    GameplayState& screen = session.Gameplay();
    ASSERT_EQ(screen.paused, 1);
    session.Shot("quitmenu");
    const std::vector<uint8_t> frozen = session.Snapshot();
    session.game.KeyDown(platform::VkRight);
    session.RunFrames(60);
    session.game.KeyUp(platform::VkRight);
    session.RunFrames(1);
    World& world = session.TheWorld();
    EXPECT_EQ(world.player.x, [&] {
        float x = 0;
        std::memcpy(&x, frozen.data() + 40 + 5 * 92 + 4, 4);  // the player's x in the snapshot
        return x;
    }()) << "nothing moves in the quit menu";

    // Resume, play on, then quit from the menu.
    session.game.Press(kVkQuitMenu);
    session.RunFrames(30);
    EXPECT_EQ(screen.paused, 0);
    session.game.Press(kVkQuitMenu);
    session.RunFrames(1);
    ASSERT_EQ(screen.paused, 1);
    const std::vector<uint8_t> saved = session.Snapshot();
    const float energyBar = screen.energyBar;
    session.game.Press(kVkBomb);
    ASSERT_TRUE(session.RunUntilScreen(kScreenMainMenu, 10));
    ASSERT_TRUE(session.game.FileExists(kContinue));
    const std::vector<uint8_t> file = session.game.ReadFile(kContinue);
    ASSERT_GE(file.size(), 32u + saved.size());
    EXPECT_EQ(file[0], 1);
    EXPECT_EQ(file[1] | file[2] | file[3], 0);
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), file.begin() + 32));

    // Continue: the same game comes back, still in the quit menu.
    ASSERT_TRUE(session.StartGame());
    EXPECT_EQ(session.game.Context().stage, 0);
    EXPECT_FALSE(session.game.FileExists(kContinue));
    EXPECT_EQ(session.Snapshot(), saved);
    EXPECT_EQ(screen.paused, 1);
    EXPECT_EQ(screen.energyBar, energyBar);
    session.RunFrames(1);
    session.Shot("continued");
    session.game.Press(kVkQuitMenu);
    session.RunFrames(2);
    EXPECT_EQ(screen.paused, 0);
    EXPECT_NE(session.Snapshot(), saved) << "the game runs on";
}

TEST_F(Play, QuitMenuByPen) {
    ASSERT_TRUE(session.PlayUntilSteering());
    const SpriteObj* banners = session.game.Context().sprites.GetObject(kBannerSprite);
    const SpriteAnimation* menu = banners != nullptr ? banners->GetAnimation(6) : nullptr;
    ASSERT_NE(menu, nullptr) << "the built Data has no quit menu";
    // The centre of a layer's picture, where a tap hits it.
    auto centreOf = [&](int layer) {
        Rect bounds;
        EXPECT_TRUE(menu->GetLayer(layer) != nullptr && menu->GetLayer(layer)->Bounds(0, &bounds));
        return Point((bounds.Left() + bounds.Right()) / 2, (bounds.Top() + bounds.Bottom()) / 2);
    };
    GameplayState& screen = session.Gameplay();
    session.game.Press(kVkQuitMenu);
    session.RunFrames(1);
    ASSERT_EQ(screen.paused, 1);
    const Point resume = centreOf(1);
    session.game.Tap(resume.x, resume.y);
    session.RunFrames(1);
    EXPECT_EQ(screen.paused, 0);

    session.game.Press(kVkQuitMenu);
    session.RunFrames(1);
    const Point quit = centreOf(0);
    session.game.Tap(quit.x, quit.y);
    ASSERT_TRUE(session.RunUntilScreen(kScreenMainMenu, 10));
    EXPECT_TRUE(session.game.FileExists(kContinue));
}

TEST_F(Play, LosingEveryLifeEndsInTheHighScoresAndLeavesNothingToContinue) {
    ASSERT_TRUE(session.PlayUntilSteering());
    session.game.Press(kVkStart);  // shoot, and wait for the enemies
    World& world = session.TheWorld();
    int lives = world.lives;
    bool sawLoss = false;
    ASSERT_TRUE(session.RunUntil(
        [&] {
            if (world.lives < lives) {
                sawLoss = true;
                // A new ship does not shoot until told to.
                session.game.Press(kVkStart);
            }
            lives = world.lives;
            return world.phase == kPhaseGameOver;
        },
        20 * kMinute))
        << "the game did not end; lives " << world.lives << ", phase " << world.phase;
    EXPECT_TRUE(sawLoss);
    EXPECT_EQ(world.lives, 0);
    session.RunFrames(60);
    session.Shot("gameover");
    const int32_t score = world.score;
    GameplayState& screen = session.Gameplay();
    ASSERT_TRUE(session.RunUntil([&] { return screen.NextState() == kScreenHighScore; }, 600));
    EXPECT_EQ(session.game.Context().score, score);
    EXPECT_FALSE(session.game.FileExists(kContinue));
    const bool qualifies = score > 3000;  // the lowest of the default table
    if (session.StandIns()) {
        EXPECT_TRUE(qualifies) << "the stand-in enemies are worth 1500 points each";
    }
    if (qualifies) {
        ASSERT_TRUE(session.RunUntilScreen(kScreenEditName, 10));
        session.RunFrames(5);
        session.Shot("editname");
        // Up from the first cell wraps to the bottom row, left from its
        // first cell lands on End; Start accepts the (empty) name.
        session.game.Press(platform::VkUp);
        session.game.Press(platform::VkLeft);
        session.RunFrames(1);
        session.game.Press(kVkStart);
        ASSERT_TRUE(session.RunUntilScreen(kScreenHighScore, 30));
    } else {
        ASSERT_TRUE(session.RunUntilScreen(kScreenHighScore, 10));
    }
    session.RunFrames(60);
    session.Shot("highscores");
    // Nothing to continue: no file, or (after a name entry) marker 0 alone.
    const std::vector<uint8_t> file = session.game.ReadFile(kContinue);
    EXPECT_TRUE(file.empty() || file == std::vector<uint8_t>({0, 0, 0, 0}));
}

// The sound switch file read at start decides the game's music and effects
// as it decides the menu's: any nonzero value is on.
TEST(PlaySound, AnyNonzeroSoundSwitchPlaysTheStageMusic) {
    if (!std::filesystem::exists(std::filesystem::path(ZARNOTH_GAME_DIR) / "Data" / "music1.wav")) {
        GTEST_SKIP() << "the game's Data is not built";
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool on;
    };
    const Case cases[] = {
        {"2", {2, 0, 0, 0}, true},
        {"0", {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaySession session;
        ASSERT_TRUE(session.game.WriteFile(GameHarness::Player("Sound.dat"), c.file));
        ASSERT_TRUE(session.Boot());
        ASSERT_TRUE(session.StartGame());
        World& world = session.TheWorld();
        ASSERT_TRUE(session.RunUntil([&] { return world.phase == kPhasePlay; }, 300));
        platform::headless::AudioClearRecord();
        session.RunFrames(30);
        // Stage 1's own track, or the stage music where the data has none.
        GameContext& game = session.game.Context();
        const int slot =
            game.sounds[StageTrackSlot(1)].IsLoaded() ? StageTrackSlot(1) : int{SoundStage};
        EXPECT_EQ(game.sounds[slot].IsPlaying() != 0, c.on);
        bool heard = false;
        for (const platform::WaveOut output : platform::headless::AudioOutputs()) {
            heard = heard || platform::headless::AudioBytesPlayed(output) > 0;
        }
        EXPECT_EQ(heard, c.on) << "the device";
        EXPECT_EQ(world.sounds.explosion != nullptr, c.on) << "the effects";
    }
}

}  // namespace
}  // namespace playtest
