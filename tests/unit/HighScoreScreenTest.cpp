// The high-score screen: filing the score a game handed over, the detour
// through the name entry, the shown text and the table file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/ScreenNames.h"
#include "screens/HighScoreScreen.h"
#include "state/State.h"
#include "support/FrontFixture.h"

namespace {

class HighScoreScreenTest : public FrontFixture {
protected:
    void SetUp() override {
        FrontFixture::SetUp();
        LoadArt();
        // The original table, "Data\Highscore.dat", of the classic rules.
        game.settings.classicScoring = true;
        game.scoreClassic = true;
        screen = Add(new HighScoreScreen(), kScreenHighScore);
    }
    std::vector<int> Scores() const {
        std::vector<int> scores;
        for (const HighScoreEntry& entry : screen->table.entries) {
            scores.push_back(entry.score);
        }
        return scores;
    }
    // Scores as saved in a table file, the classic one unless named.
    std::vector<int> FileScores(const std::string& file = "Data/Highscore.dat") const {
        const std::vector<uint8_t> bytes = ReadBytes(file);
        std::vector<int> scores;
        size_t at = 0;
        auto int32 = [&]() {
            int32_t v = 0;
            for (int i = 0; i < 4 && at < bytes.size(); ++i) {
                v |= static_cast<int32_t>(bytes[at++]) << (8 * i);
            }
            return v;
        };
        while (at < bytes.size()) {
            at += static_cast<size_t>(int32());
            scores.push_back(int32());
        }
        return scores;
    }
    // Leaves the screen the way a player does: back, then the main menu.
    void Leave() {
        ASSERT_TRUE(Frame());
        screen->menu.selection = HighScoreScreen::ItemBack;
        Release(KeyStart);
        ASSERT_EQ(RunUntilRequest(), kScreenMainMenu);
        screen->Leave();
    }
    HighScoreScreen* screen = nullptr;
};

TEST_F(HighScoreScreenTest, WithoutAFileShowsAndSavesTheDefaultTable) {
    Start(kScreenHighScore);
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_EQ(Requested(), "");
    EXPECT_EQ(Scores(), (std::vector<int>{3000, 5000, 7000, 10000, 20000}));
    const std::string text = screen->text.CStr();
    const size_t top = text.find("20000");
    EXPECT_NE(top, std::string::npos);
    EXPECT_LT(top, text.find("10000"));
    EXPECT_LT(text.find("5000\r"), text.find("3000"));
    EXPECT_NE(text.find("ZOQ"), std::string::npos);
    // Start: the frame's top plus half of it; drifting.
    EXPECT_FLOAT_EQ(screen->scroll.targetY, 93.0f);
    EXPECT_FLOAT_EQ(screen->textX, 15.0f);
    EXPECT_EQ(screen->textHeight, 440);  // the rules' line and the table
    EXPECT_EQ(screen->menu.selection, HighScoreScreen::ItemBack);
    Leave();
    EXPECT_EQ(FileScores(), (std::vector<int>{3000, 5000, 7000, 10000, 20000}));
}

TEST_F(HighScoreScreenTest, AQualifyingScoreWithoutANameGoesToTheNameEntryFirst) {
    Add(new GameScreen(), kScreenEditName);
    game.score = 3001;
    Start(kScreenHighScore);
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_EQ(Current(), kScreenEditName) << "left at once";
    EXPECT_EQ(game.score, 3001) << "kept for the return";

    // Back with the name: filed, then both hand-over fields are cleared.
    game.playerName = "ACE";
    Start(kScreenHighScore);
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_EQ(Requested(), "");
    EXPECT_EQ(Scores(), (std::vector<int>{3001, 5000, 7000, 10000, 20000}));
    EXPECT_EQ(std::string(screen->table.entries[0].name.CStr()), "ACE");
    EXPECT_EQ(game.score, 0);
    EXPECT_TRUE(game.playerName.IsEmpty());
    Leave();
    EXPECT_EQ(FileScores(), (std::vector<int>{3001, 5000, 7000, 10000, 20000}));

    // The next visit reads the saved table and files nothing.
    Start(kScreenHighScore);
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_EQ(Scores(), (std::vector<int>{3001, 5000, 7000, 10000, 20000}));
}

TEST_F(HighScoreScreenTest, AScoreThatDoesNotQualifyIsDroppedWithoutAskingForAName) {
    for (const char* name : {"", "BOB"}) {
        SCOPED_TRACE(name);
        game.score = 3000;
        game.playerName = name;
        Start(kScreenHighScore);
        ASSERT_TRUE(Frame(0.0f));
        EXPECT_EQ(Requested(), "");
        EXPECT_EQ(Scores(), (std::vector<int>{3000, 5000, 7000, 10000, 20000}));
        EXPECT_TRUE(game.playerName.IsEmpty());
        EXPECT_EQ(game.score, 0) << "the hand-over is done";
    }
}

// Each rules' scores go to their own table, and the table shown from the
// menu is that of the rules the settings choose.
TEST_F(HighScoreScreenTest, TheClassicAndTheArcadeTablesStayApart) {
    struct Filing {
        bool classic;
        int score;
    };
    for (const Filing& filing : {Filing{false, 9000}, Filing{true, 4000}, Filing{false, 6000}}) {
        game.score = filing.score;
        game.scoreClassic = filing.classic;
        game.settings.classicScoring = !filing.classic;  // the setting may have changed since
        game.playerName = "ACE";
        Start(kScreenHighScore);
        ASSERT_TRUE(Frame(0.0f));
        EXPECT_EQ(screen->classic, filing.classic);
        Leave();
    }
    EXPECT_EQ(FileScores("Data/Highscore.dat"), (std::vector<int>{4000, 5000, 7000, 10000, 20000}));
    EXPECT_EQ(FileScores("Data/HighscoreArcade.dat"),
              (std::vector<int>{6000, 7000, 9000, 10000, 20000}));

    // From the menu, nothing handed over: the settings' rules.
    for (bool classic : {false, true}) {
        game.settings.classicScoring = classic;
        Start(kScreenHighScore);
        ASSERT_TRUE(Frame(0.0f));
        EXPECT_EQ(Scores()[0], classic ? 4000 : 6000);
        EXPECT_NE(std::string(screen->text.CStr()).find(classic ? "Classic" : "Arcade"),
                  std::string::npos);
        Leave();
    }
}

TEST_F(HighScoreScreenTest, TheTextCreepsUpAndTheMenuStepsIt) {
    Start(kScreenHighScore);
    ASSERT_TRUE(Frame(0.0f));
    ASSERT_TRUE(Frame(1.0f));
    EXPECT_FLOAT_EQ(screen->scroll.targetY, 78.0f);
    ASSERT_EQ(screen->menu.state, MenuOpen);
    screen->menu.selection = HighScoreScreen::ItemDown;
    Release(KeyStart);
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_FLOAT_EQ(screen->scroll.targetY, 48.0f);
    EXPECT_EQ(screen->scroll.autoScroll, 0);
    screen->menu.selection = HighScoreScreen::ItemUp;
    Release(KeyStart);
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_FLOAT_EQ(screen->scroll.targetY, 78.0f);
    Release(KeyStart);
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_FLOAT_EQ(screen->scroll.targetY, 92.0f) << "top edge 30 below the frame's top";
    Release(KeyStart);
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_FLOAT_EQ(screen->scroll.targetY, 92.0f);
}

}  // namespace
