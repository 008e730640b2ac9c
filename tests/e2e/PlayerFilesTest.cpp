// The player's files in the user folder: a first start takes over the
// files an older copy kept beside the program, and a user folder that
// cannot be written lets the game play on, saying on screen and in the log
// what it could not save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayHarness.h"
#include "context/GameContext.h"
#include "context/ScreenNames.h"
#include "gfx/Surface.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using playtest::PlaySession;

bool Logged(const GameHarness& game, const std::string& message) {
    const std::vector<std::string> lines = game.LogMessages();
    return std::find(lines.begin(), lines.end(), message) != lines.end();
}

TEST(FirstStart, TakesOverTheFilesAnOlderCopyKeptBesideTheProgram) {
    if (!GameHarness::BuiltDataExists()) {
        GTEST_SKIP() << "the game's Data is not built";
    }
    struct Case {
        const char* what;
        bool userFolderThere;
        bool oldHighScores;
        bool copied;
    };
    const Case cases[] = {
        {"a new user folder and an older copy's files", false, true, true},
        {"an older copy that never filed a score", false, false, false},
        {"a user folder of an earlier start", true, true, false},
    };
    const std::vector<uint8_t> soundOff = {0, 0, 0, 0};
    const std::vector<uint8_t> nothingToContinue = {0, 0, 0, 0};
    const std::vector<uint8_t> scores = {3, 0, 0, 0, 'A', 'C', 'E', 0x10, 0x27, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness::Options options;
        options.makeUserFolder = c.userFolderThere;
        GameHarness game(options);
        ASSERT_TRUE(game.WriteFile("Data/Sound.dat", soundOff));
        ASSERT_TRUE(game.WriteFile("Data/Continue.dat", nothingToContinue));
        if (c.oldHighScores) {
            ASSERT_TRUE(game.WriteFile("Data/Highscore.dat", scores));
        }
        ASSERT_TRUE(game.Boot());
        game.RunFrames(2);

        const struct {
            const char* name;
            const std::vector<uint8_t>& bytes;
        } files[] = {
            {"Sound.dat", soundOff},
            {"Continue.dat", nothingToContinue},
            {"Highscore.dat", scores},
        };
        for (const auto& file : files) {
            EXPECT_EQ(game.FileExists(GameHarness::Player(file.name)), c.copied) << file.name;
            if (c.copied) {
                EXPECT_EQ(game.ReadFile(GameHarness::Player(file.name)), file.bytes) << file.name;
            }
        }
        EXPECT_EQ(game.ReadFile("Data/Sound.dat"), soundOff) << "the old copy keeps its files";
        EXPECT_EQ(game.Context().soundEnabled, c.copied ? 0 : 1)
            << "the sound setting is read from the user folder only";
        EXPECT_EQ(Logged(game, "Copied the player's files from " + game.Path("Data")), c.copied);
    }
}

// Writes of the player's files fail as they would in a read-only folder
// (refused by the machine, so this holds for root too); the Log stays
// writable so the log lines can be read.
TEST(ReadOnlyUserFolder, TheGamePlaysOnAndSaysWhatItCouldNotSave) {
    if (!GameHarness::BuiltDataExists()) {
        GTEST_SKIP() << "the game's Data is not built";
    }
    PlaySession session;
    GameHarness& game = session.game;
    const char* const kFiles[] = {"Sound.dat", "Continue.dat", "Highscore.dat",
                                  "HighscoreArcade.dat"};
    for (const char* name : kFiles) {
        platform::headless::RefuseWrites(game.Path(GameHarness::Player(name)), EACCES);
    }
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.RunUntilScreen(kScreenTitle, 1000));
    ASSERT_TRUE(session.PressUntilScreen(playtest::kVkStart, kScreenMainMenu));
    GameContext& context = game.Context();

    // Options, Sound off.
    session.RunFrames(120);
    for (int i = 0; i < 3; ++i) {
        game.Press(platform::VkDown);
        session.RunFrames(1);
    }
    ASSERT_TRUE(session.PressUntilScreen(platform::VkReturn, kScreenOption));
    session.RunFrames(120);
    game.Press(platform::VkDown);
    session.RunFrames(1);
    game.Press(platform::VkReturn);
    session.RunFrames(1);
    const std::string soundNotice = "Could not save the sound setting: Permission denied";
    EXPECT_TRUE(context.NoticeShown());
    EXPECT_EQ(std::string(context.noticeText.CStr()), soundNotice);
    EXPECT_EQ(context.soundEnabled, 0) << "the choice holds for this run";
    session.RunFrames(30);
    session.Shot("notice");
    // The notice's white frame along the bottom of the screen.
    const uint16_t white = Color(0xFFFFFF).ToPixel();
    EXPECT_EQ(game.Pixel(4, 315), white);
    EXPECT_EQ(game.Pixel(235, 315), white);
    EXPECT_EQ(game.Pixel(120, 315), white);
    // About three seconds later it is gone.
    session.RunFrames(170);
    EXPECT_FALSE(context.NoticeShown());
    ASSERT_TRUE(session.RunUntilScreen(kScreenMainMenu, 300));

    // A game left through the quit menu cannot be kept for later. The main
    // menu comes back on Options, the item left last: up to Play first.
    for (int i = 0; i < 6; ++i) {
        game.Press(platform::VkUp);
        session.RunFrames(2);
    }
    ASSERT_TRUE(session.StartGame());
    ASSERT_TRUE(session.PlayUntilSteering());
    game.Press(playtest::kVkQuitMenu);
    session.RunFrames(1);
    game.Press(playtest::kVkBomb);
    ASSERT_TRUE(session.RunUntilScreen(kScreenMainMenu, 10));
    const std::string gameNotice = "Could not save the game: Permission denied";
    EXPECT_EQ(std::string(context.noticeText.CStr()), gameNotice);
    EXPECT_TRUE(context.NoticeShown());

    // The high scores are shown, and cannot be kept either.
    session.RunFrames(120);
    game.Press(platform::VkDown);
    session.RunFrames(1);
    ASSERT_TRUE(session.PressUntilScreen(platform::VkReturn, kScreenHighScore));
    session.RunFrames(120);
    for (int i = 0; i < 12; ++i) {
        game.Press(platform::VkDown);
        session.RunFrames(1);
    }
    ASSERT_TRUE(session.PressUntilScreen(platform::VkReturn, kScreenMainMenu));
    const std::string scoresNotice = "Could not save high scores: Permission denied";
    EXPECT_EQ(std::string(context.noticeText.CStr()), scoresNotice);

    EXPECT_TRUE(game.Running());
    for (const std::string& line : {soundNotice, gameNotice, scoresNotice}) {
        EXPECT_TRUE(Logged(game, line)) << line;
    }
    for (const char* name : kFiles) {
        EXPECT_FALSE(game.FileExists(GameHarness::Player(name))) << name;
    }
}

}  // namespace
