// The whole program with the real Data, driven by keys and stylus taps as a
// player would: load, title and main menu, every menu item in and out, the
// sound switch file, the high-score table, name entry by keys and taps,
// resuming a name entry after quitting, and leaving the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "context/ScreenNames.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "screens/EditNameScreen.h"
#include "screens/HighScoreScreen.h"
#include "screens/MainMenuScreen.h"
#include "sprite/SpriteAnimation.h"
#include "sprite/SpriteLayer.h"
#include "sprite/SpriteObj.h"
#include "support/GameHarness.h"

namespace {

// The player's files, in the harness's user folder.
const std::string kSoundFile = GameHarness::Player("Sound.dat");
// The table of the arcade rules, which the settings choose by default.
const std::string kHighScoreFile = GameHarness::Player("HighscoreArcade.dat");
const std::string kContinueFile = GameHarness::Player("Continue.dat");

bool HaveDataFile(const char* name) {
    return std::filesystem::exists(std::filesystem::path(ZARNOTH_GAME_DIR) / "Data" / name);
}

bool HaveData() {
    return HaveDataFile("Shooting.gan");
}

// Little-endian int32 at a byte offset.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | bytes[at + i];
    }
    return static_cast<int32_t>(v);
}

struct Record {
    std::string name;
    int32_t score;
};

// The records of a high-score file.
std::vector<Record> Records(const std::vector<uint8_t>& bytes) {
    std::vector<Record> records;
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        const int32_t n = Int32At(bytes, at);
        at += 4;
        if (n < 0 || at + n + 4 > bytes.size()) {
            break;
        }
        Record record;
        record.name.assign(bytes.begin() + at, bytes.begin() + at + n);
        at += n;
        record.score = Int32At(bytes, at);
        at += 4;
        records.push_back(record);
    }
    return records;
}

// Main menu items, top to bottom.
enum MainItem { Play = 0, HighScores, Help, Options, About, Exit };

class FrontFlow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveData()) {
            GTEST_SKIP() << "the game's Data is not built";
        }
        game = std::make_unique<GameHarness>();
    }

    // Runs 16 ms frames until the named screen is current; false after
    // `limit` frames or when the program ended.
    bool RunUntil(const std::string& name, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            if (game->CurrentStateName() == name) {
                return true;
            }
            if (game->RunFrames(1) != 1) {
                return false;
            }
        }
        return game->CurrentStateName() == name;
    }
    // Lets opening animations finish.
    void Settle() { game->RunFrames(120); }
    // One key press, seen by the next frame.
    void Key(uint32_t vk, int times = 1) {
        for (int i = 0; i < times; ++i) {
            game->Press(vk);
            game->RunFrames(1);
        }
    }
    void TapAt(int x, int y) {
        game->Tap(x, y);
        game->RunFrames(1);
    }
    // One controller button press, seen by the next frame.
    void Button(uint32_t button, int times = 1) {
        for (int i = 0; i < times; ++i) {
            game->PressButton(button);
            game->RunFrames(1);
        }
    }
    void Shot(const std::string& name) { game->SaveFramePng(name); }
    // The menu music, when the Data has it.
    void ExpectMusic(bool playing, const char* why) {
        if (HaveDataFile("Menu.wav")) {
            EXPECT_EQ(game->Context().sounds[SoundMenu].IsPlaying() != 0, playing) << why;
        }
    }
    // Chooses item `item` of a menu by stylus, where the art puts it: the
    // centre of its layer in the menu's open items animation. One tap
    // selects, a second on the same item confirms.
    void TapItem(int openItemsAnimation, int item) {
        SpriteObj* front = game->Context().sprites.GetObject(30);
        ASSERT_NE(front, nullptr);
        SpriteAnimation* items = front->GetAnimation(openItemsAnimation);
        ASSERT_NE(items, nullptr);
        SpriteLayer* layer = items->GetLayer(item);
        ASSERT_NE(layer, nullptr);
        Rect bounds;
        ASSERT_TRUE(layer->Bounds(0.0f, &bounds));
        const int x = (bounds.Left() + bounds.Right()) / 2;
        const int y = (bounds.Top() + bounds.Bottom()) / 2;
        TapAt(x, y);
        TapAt(x, y);
    }

    // Start-up to the main menu, skipping the title by the Start key.
    void ToMainMenu() {
        ASSERT_TRUE(game->Boot());
        ASSERT_TRUE(RunUntil(kScreenTitle));
        game->RunFrames(30);
        Key(platform::VkReturn);
        ASSERT_TRUE(RunUntil(kScreenMainMenu));
        Settle();
    }
    // Chooses a main menu item by keys, from the top item (the menu opens
    // on the item chosen last).
    void Choose(MainItem item) {
        Key(platform::VkUp, Exit);
        Key(platform::VkDown, item);
        Key(platform::VkReturn);
    }
    // Back to the main menu from a screen whose lowest item is Back.
    void BackByKeys() {
        Key(platform::VkDown, 12);
        Key(platform::VkReturn);
        ASSERT_TRUE(RunUntil(kScreenMainMenu));
        Settle();
    }
    // Types a name on the keyboard: characters by taps, then End by two taps.
    void TapName(const std::string& name) {
        for (char c : name) {
            const int cell = c - 32;
            TapAt(9 + 22 * (cell % 10) + 11, 85 + 17 * (cell / 10) + 8);
        }
        TapAt(9 + 22 * 8 + 11, 85 + 17 * 9 + 8);
        TapAt(9 + 22 * 9 + 11, 85 + 17 * 9 + 8);
    }

    std::unique_ptr<GameHarness> game;
};

TEST_F(FrontFlow, LoadsShowsTheTitleAndOpensTheMainMenu) {
    ASSERT_TRUE(game->Boot());
    EXPECT_EQ(game->CurrentStateName(), kScreenLoad);
    game->RunFrames(60);
    EXPECT_EQ(game->CurrentStateName(), kScreenLoad);
    EXPECT_GT(game->Context().sprites.ObjectCount(), 30) << "the whole collection is in";
    // The full progress bar under the logo.
    EXPECT_EQ(game->Pixel(120, 241), Color(0xFFFFFF).ToPixel());
    Shot("load.png");
    ASSERT_TRUE(RunUntil(kScreenTitle, 400));
    EXPECT_GE(game->Context().activeTime, 4.0f);
    game->RunFrames(90);
    Shot("title.png");
    EXPECT_EQ(game->CurrentStateName(), kScreenTitle);
    Key(platform::VkReturn);
    ASSERT_TRUE(RunUntil(kScreenMainMenu, 10));
    Settle();
    Shot("mainmenu.png");
    ExpectMusic(true, "the menu music starts");
}

TEST_F(FrontFlow, TheTitleEndsByItselfOrAtATap) {
    ASSERT_TRUE(game->Boot());
    ASSERT_TRUE(RunUntil(kScreenTitle));
    ASSERT_TRUE(RunUntil(kScreenMainMenu, 60 * 20)) << "the title hands over when it has played";
    game->Finish();

    game.reset();
    game = std::make_unique<GameHarness>();
    ASSERT_TRUE(game->Boot());
    ASSERT_TRUE(RunUntil(kScreenTitle));
    game->RunFrames(10);
    TapAt(120, 160);
    ASSERT_TRUE(RunUntil(kScreenMainMenu, 5));
}

TEST_F(FrontFlow, EveryMainMenuItemLeadsInAndBackOut) {
    ToMainMenu();
    // The open items animations of the main menu and of each screen, and
    // the screen's Back item.
    struct Case {
        MainItem item;
        const char* screen;
        int openItems;
        int back;
    } cases[] = {
        {Play, kScreenChooseLevel, 20, 0}, {HighScores, kScreenHighScore, 49, 2},
        {Help, kScreenHelp, 38, 2},        {Options, kScreenOption, 57, 2},
        {About, kScreenAbout, 29, 2},
    };
    for (bool byStylus : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.screen) + (byStylus ? " by stylus" : " by keys"));
            if (byStylus) {
                TapItem(6, c.item);
            } else {
                Choose(c.item);
            }
            ASSERT_TRUE(RunUntil(c.screen, 200));
            Settle();
            if (!byStylus) {
                Shot(std::string(c.screen) + ".png");
                BackByKeys();
            } else {
                TapItem(c.openItems, c.back);
                ASSERT_TRUE(RunUntil(kScreenMainMenu, 200));
                Settle();
            }
            EXPECT_EQ(static_cast<MainMenuScreen*>(game->Context().current)->menu.selection, c.item)
                << "the menu comes back on the item it was left by";
        }
    }
    ExpectMusic(true, "the music ran on throughout");
}

TEST_F(FrontFlow, ExitEndsTheProgramWithCodeZero) {
    ToMainMenu();
    Choose(Exit);
    for (int i = 0; i < 200 && game->Running(); ++i) {
        game->RunFrames(1);
    }
    EXPECT_FALSE(game->Running());
    EXPECT_EQ(game->Finish(), 0);
}

TEST_F(FrontFlow, OptionsWriteTheSoundSwitch) {
    ToMainMenu();
    Choose(Options);
    ASSERT_TRUE(RunUntil(kScreenOption));
    Settle();
    Key(platform::VkDown);  // Sound off
    Key(platform::VkReturn);
    ASSERT_TRUE(RunUntil(kScreenMainMenu));
    EXPECT_EQ(game->ReadFile(kSoundFile), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(game->Context().soundEnabled, 0);
    ExpectMusic(false, "sound off stops it");
    Settle();

    Choose(Options);
    ASSERT_TRUE(RunUntil(kScreenOption));
    Settle();
    Key(platform::VkUp);  // opened on Sound off
    Key(platform::VkReturn);
    ASSERT_TRUE(RunUntil(kScreenMainMenu));
    EXPECT_EQ(game->ReadFile(kSoundFile), (std::vector<uint8_t>{1, 0, 0, 0}));
    ExpectMusic(true, "sound on starts it again");
}

TEST_F(FrontFlow, HighScoresWithoutAFileShowTheDefaultTableAndSaveIt) {
    ASSERT_FALSE(game->FileExists(kHighScoreFile));
    ToMainMenu();
    Choose(HighScores);
    ASSERT_TRUE(RunUntil(kScreenHighScore));
    Settle();
    Shot("highscores.png");
    auto* screen = static_cast<HighScoreScreen*>(game->Context().current);
    const std::string text = screen->text.CStr();
    EXPECT_LT(text.find("20000"), text.find("3000")) << "highest first";
    BackByKeys();
    const std::vector<Record> records = Records(game->ReadFile(kHighScoreFile));
    ASSERT_EQ(records.size(), 5u);
    const int32_t scores[] = {3000, 5000, 7000, 10000, 20000};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(records[i].name, "ZOQ");
        EXPECT_EQ(records[i].score, scores[i]);
    }
}

TEST_F(FrontFlow, AQualifyingScoreGoesThroughTheNameEntryAndIsFiled) {
    ToMainMenu();
    // What a finished game hands over.
    game->Context().score = 12000;
    Choose(HighScores);
    ASSERT_TRUE(RunUntil(kScreenEditName));
    game->RunFrames(30);
    // "A" by the arrow keys and the controller: from the space, three rows
    // down and three right, then the A button.
    Key(platform::VkDown, 2);
    Button(platform::PadDown);
    Key(platform::VkRight, 2);
    Button(platform::PadRight);
    Button(platform::PadA);
    // Then "CE" by taps and End by two taps.
    TapName("CE");
    Shot("editname.png");
    ASSERT_TRUE(RunUntil(kScreenHighScore, 10));
    Settle();
    Shot("highscores_filed.png");
    BackByKeys();
    const std::vector<Record> records = Records(game->ReadFile(kHighScoreFile));
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[3].name, "ACE");
    EXPECT_EQ(records[3].score, 12000);
    EXPECT_EQ(records[0].score, 5000) << "the lowest left the table";
    EXPECT_EQ(game->ReadFile(kContinueFile), (std::vector<uint8_t>{0, 0, 0, 0}));
}

// On a keyboard the name is typed as text: letters are not the steering
// keys here, Backspace erases and Enter files the name.
TEST_F(FrontFlow, ANameTypedOnTheKeyboardIsFiled) {
    ToMainMenu();
    game->Context().score = 12000;
    Choose(HighScores);
    ASSERT_TRUE(RunUntil(kScreenEditName));
    game->RunFrames(30);
    EXPECT_TRUE(platform::headless::TextInputOn());
    game->TypeText("Ace 7x");
    game->RunFrames(1);
    Key(platform::VkBackspace);
    game->RunFrames(20);
    Shot("editname_typing.png");
    EXPECT_EQ(game->Context().input.textLength, 0) << "the screen took the text";
    auto* entry = static_cast<EditNameScreen*>(game->Context().current);
    EXPECT_EQ(std::string(entry->name.CStr()), "Ace 7");
    EXPECT_EQ(entry->selection, 'x' - 32) << "the grid shows the last typed character";
    Key(platform::VkReturn);
    ASSERT_TRUE(RunUntil(kScreenHighScore, 10));
    EXPECT_FALSE(platform::headless::TextInputOn()) << "off once the name is in";
    Settle();
    BackByKeys();
    const std::vector<Record> records = Records(game->ReadFile(kHighScoreFile));
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[3].name, "Ace 7");
    EXPECT_EQ(records[3].score, 12000);
}

TEST_F(FrontFlow, ANameEntryLeftByQuittingResumesFromTheLevelSelection) {
    ToMainMenu();
    game->Context().score = 15000;
    Choose(HighScores);
    ASSERT_TRUE(RunUntil(kScreenEditName));
    game->RunFrames(30);
    TapAt(9 + 22 * 3 + 11, 85 + 17 * 4 + 8);  // cell 43: 'K'
    TapAt(9 + 22 * 7 + 11, 85 + 17 * 4 + 8);  // cell 47: 'O'
    game->Close();
    for (int i = 0; i < 10 && game->Running(); ++i) {
        game->RunFrames(1);
    }
    EXPECT_FALSE(game->Running());
    EXPECT_EQ(game->Finish(), 0);
    const std::vector<uint8_t> saved = game->ReadFile(kContinueFile);
    ASSERT_GE(saved.size(), 10u);
    EXPECT_EQ(Int32At(saved, 0), 2) << "a name entry is pending";
    EXPECT_EQ(std::string(saved.begin() + 8, saved.begin() + 10), "KO");

    // The next run.
    game.reset();
    game = std::make_unique<GameHarness>();
    ASSERT_TRUE(game->WriteFile(kContinueFile, saved));
    ToMainMenu();
    Choose(Play);
    ASSERT_TRUE(RunUntil(kScreenChooseLevel));
    Settle();
    Shot("level_continue.png");
    Key(platform::VkReturn);  // opens on Continue
    ASSERT_TRUE(RunUntil(kScreenEditName, 200));
    auto* entry = static_cast<EditNameScreen*>(game->Context().current);
    EXPECT_EQ(std::string(entry->name.CStr()), "KO");
    ExpectMusic(true, "no game started");
    TapName("");
    ASSERT_TRUE(RunUntil(kScreenHighScore, 10));
    Settle();
    BackByKeys();
    const std::vector<Record> records = Records(game->ReadFile(kHighScoreFile));
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[3].name, "KO");
    EXPECT_EQ(records[3].score, 15000);
}

TEST_F(FrontFlow, TheLevelSelectionStartsAGameAtTheChosenStage) {
    ToMainMenu();
    Choose(Play);
    ASSERT_TRUE(RunUntil(kScreenChooseLevel));
    Settle();
    Key(platform::VkDown);  // Stage 2
    Key(platform::VkReturn);
    // The gameplay screen is not there yet: asking for it ends the program.
    for (int i = 0; i < 200 && game->Running(); ++i) {
        game->RunFrames(1);
    }
    EXPECT_EQ(game->Context().stage, 2);
    EXPECT_EQ(game->Context().menuMusicPending, 1);
    ExpectMusic(false, "a game starts");
}

}  // namespace
