// The player's own files (the high-score table, the sound switch, the
// continue file, the settings) met missing, unreadable, damaged or whole, through the
// screens that read and write them: a file that could not be read is never
// written over, a damaged one is moved aside byte for byte before anything
// takes its place, and the log says which happened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "context/ScreenNames.h"
#include "platform/headless/Headless.h"
#include "screens/ChooseLevelScreen.h"
#include "screens/EditNameScreen.h"
#include "screens/HighScoreScreen.h"
#include "screens/LoadScreen.h"
#include "screens/OptionScreen.h"
#include "settings/SettingsFile.h"
#include "support/FrontFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::FileFault;

enum class Outcome { Missing, Read, Unreadable, Damaged };

// How a case's file is laid out before the screens run.
struct FileCase {
    const char* what;
    bool present;
    std::vector<uint8_t> bytes;
    FileFault fault;
    Outcome outcome;
};

class PlayerFilesTest : public FrontFixture {
protected:
    void SetUp() override {
        FrontFixture::SetUp();
        LoadArt();
    }
    void TearDown() override {
        platform::headless::SetFileFault(Native(file).string(), FileFault::None);
        FrontFixture::TearDown();
    }

    // Lays out the case's file (relative to the program folder) as a fresh
    // run finds it.
    void Prepare(const std::string& relative, const FileCase& c) {
        file = relative;
        for (const std::string& aside : Aside()) {
            fs::remove(Native("Data/" + aside));
        }
        fs::remove(Native(file));
        if (c.present) {
            WriteBytes(file, c.bytes);
        }
        platform::headless::SetFileFault(Native(file).string(), c.fault);
        game.playerFiles = PlayerFiles();
        game.noticeText = String();
        logged = LogMessages().size();
    }

    // The names of the file's copies set aside.
    std::vector<std::string> Aside() const {
        const std::string prefix = fs::path(file).filename().string() + ".damaged-";
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Native("Data"))) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) {
                names.push_back(name);
            }
        }
        return names;
    }

    // The log lines about the file written since Prepare.
    std::vector<std::string> NewLogLines() const {
        const std::vector<std::string> all = LogMessages();
        const std::string name = fs::path(file).filename().string();
        std::vector<std::string> lines;
        for (size_t i = logged; i < all.size(); ++i) {
            if (all[i].find(name) != std::string::npos) {
                lines.push_back(all[i]);
            }
        }
        return lines;
    }

    // What every case shows once its screens ran: an unreadable file is
    // still there byte for byte, a damaged one sits aside byte for byte
    // under its dated name, and each of these said so in one log line.
    void ExpectFileKept(const FileCase& c) {
        const std::vector<std::string> lines = NewLogLines();
        const std::vector<std::string> aside = Aside();
        platform::headless::SetFileFault(Native(file).string(), FileFault::None);
        switch (c.outcome) {
            case Outcome::Missing:
            case Outcome::Read:
                EXPECT_EQ(std::string(game.noticeText.CStr()).find("Could not read"),
                          std::string::npos);
                EXPECT_TRUE(aside.empty());
                EXPECT_TRUE(lines.empty()) << lines.front();
                break;
            case Outcome::Unreadable:
                EXPECT_TRUE(aside.empty());
                EXPECT_EQ(ReadBytes(file), c.bytes) << "written over";
                EXPECT_NE(std::string(game.noticeText.CStr()).find("Could not read"),
                          std::string::npos)
                    << game.noticeText.CStr();
                ASSERT_FALSE(lines.empty());
                EXPECT_NE(lines.front().find("could not be read"), std::string::npos)
                    << lines.front();
                break;
            case Outcome::Damaged:
                ASSERT_EQ(aside.size(), 1u);
                EXPECT_EQ(aside[0].size(), fs::path(file).filename().string().size() +
                                               std::string(".damaged-20261218-120000").size())
                    << aside[0];
                EXPECT_EQ(ReadBytes("Data/" + aside[0]), c.bytes);
                ASSERT_FALSE(lines.empty());
                EXPECT_NE(lines.back().find("is damaged"), std::string::npos) << lines.back();
                EXPECT_NE(lines.back().find(aside[0]), std::string::npos) << lines.back();
                break;
        }
    }

    std::string file;
    size_t logged = 0;
};

// --- Data/Highscore.dat: read on entering the screen, written on leaving --

const std::vector<uint8_t> kPlayersTable =
    JoinBytes({ScoreRecord("AL", 100), ScoreRecord("BO", 200), ScoreRecord("CY", 300),
               ScoreRecord("DI", 400), ScoreRecord("ED", 500)});
const std::vector<int> kPlayersScores = {100, 200, 300, 400, 500};
const std::vector<int> kDefaultScores = {3000, 5000, 7000, 10000, 20000};

std::vector<uint8_t> DefaultTableFile() {
    return JoinBytes({ScoreRecord("ZOQ", 3000), ScoreRecord("ZOQ", 5000), ScoreRecord("ZOQ", 7000),
                      ScoreRecord("ZOQ", 10000), ScoreRecord("ZOQ", 20000)});
}

std::vector<uint8_t> PlayersTableWith(size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> table = kPlayersTable;
    std::copy(bytes.begin(), bytes.end(), table.begin() + static_cast<long>(at));
    return table;
}

TEST_F(PlayerFilesTest, HighScoreTable) {
    struct Case {
        FileCase file;
        std::vector<int> shown;  // the table's scores on the screen
        std::vector<std::string> names;
        std::vector<uint8_t> afterLeave;  // empty: as it was
    };
    const std::vector<std::string> players = {"AL", "BO", "CY", "DI", "ED"};
    const std::vector<std::string> zoq(5, "ZOQ");
    const std::vector<uint8_t> cut(kPlayersTable.begin(), kPlayersTable.begin() + 22);
    const Case cases[] = {
        {{"missing", false, {}, FileFault::None, Outcome::Missing},
         kDefaultScores,
         zoq,
         DefaultTableFile()},
        {{"the player's table", true, kPlayersTable, FileFault::None, Outcome::Read},
         kPlayersScores,
         players,
         kPlayersTable},
        {{"no permission", true, kPlayersTable, FileFault::OpenDenied, Outcome::Unreadable},
         kDefaultScores,
         zoq,
         {}},
        {{"a failing disk", true, kPlayersTable, FileFault::ReadFails, Outcome::Unreadable},
         kDefaultScores,
         zoq,
         {}},
        {{"empty", true, {}, FileFault::None, Outcome::Damaged},
         kDefaultScores,
         zoq,
         DefaultTableFile()},
        {{"cut in the third record", true, cut, FileFault::None, Outcome::Damaged},
         {100, 200, 7000, 10000, 20000},
         {"AL", "BO", "ZOQ", "ZOQ", "ZOQ"},
         JoinBytes({ScoreRecord("AL", 100), ScoreRecord("BO", 200), ScoreRecord("ZOQ", 7000),
                    ScoreRecord("ZOQ", 10000), ScoreRecord("ZOQ", 20000)})},
        {{"the sign bit of the first score flipped", true, PlayersTableWith(9, {0x80}),
          FileFault::None, Outcome::Damaged},
         {0, 200, 300, 400, 500},
         players,
         PlayersTableWith(6, {0, 0, 0, 0})},
        {{"a huge name length", true, PlayersTableWith(10, {0xFF, 0xFF, 0xFF, 0x7F}),
          FileFault::None, Outcome::Damaged},
         {100, 5000, 7000, 10000, 20000},
         {"AL", "ZOQ", "ZOQ", "ZOQ", "ZOQ"},
         JoinBytes({ScoreRecord("AL", 100), ScoreRecord("ZOQ", 5000), ScoreRecord("ZOQ", 7000),
                    ScoreRecord("ZOQ", 10000), ScoreRecord("ZOQ", 20000)})},
        {{"control bytes and NUL in a name", true, PlayersTableWith(4, {'\n', 0}), FileFault::None,
          Outcome::Damaged},
         kPlayersScores,
         {"??", "BO", "CY", "DI", "ED"},
         PlayersTableWith(4, {'?', '?'})},
        {{"bytes after the fifth record", true, JoinBytes({kPlayersTable, {1, 2, 3}}),
          FileFault::None, Outcome::Damaged},
         kPlayersScores,
         players,
         kPlayersTable},
    };
    HighScoreScreen* screen = Add(new HighScoreScreen(), kScreenHighScore);
    game.settings.classicScoring = true;  // the screen shows the classic table, Highscore.dat
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.what);
        Prepare("Data/Highscore.dat", c.file);
        Start(kScreenHighScore);
        ASSERT_TRUE(Frame(0.0f));
        std::vector<int> scores;
        std::vector<std::string> names;
        for (const HighScoreEntry& entry : screen->table.entries) {
            scores.push_back(entry.score);
            names.push_back(entry.name.CStr());
        }
        EXPECT_EQ(scores, c.shown);
        EXPECT_EQ(names, c.names);
        screen->Leave();
        if (!c.afterLeave.empty()) {
            EXPECT_EQ(ReadBytes(file), c.afterLeave);
        }
        ExpectFileKept(c.file);
    }
}

// --- Data/Sound.dat: read at start, written by the option screen ---------

TEST_F(PlayerFilesTest, SoundSwitch) {
    struct Case {
        FileCase file;
        int soundEnabled;  // after the load screen
    };
    const std::vector<uint8_t> off = {0, 0, 0, 0};
    const std::vector<uint8_t> on = {1, 0, 0, 0};
    const Case cases[] = {
        {{"missing", false, {}, FileFault::None, Outcome::Missing}, 1},
        {{"off", true, off, FileFault::None, Outcome::Read}, 0},
        {{"2 is on as any nonzero value", true, {2, 0, 0, 0}, FileFault::None, Outcome::Read}, 1},
        {{"the sign bit flipped", true, {0, 0, 0, 0x80}, FileFault::None, Outcome::Read}, 1},
        {{"no permission", true, on, FileFault::OpenDenied, Outcome::Unreadable}, 1},
        {{"a failing disk", true, on, FileFault::ReadFails, Outcome::Unreadable}, 1},
        {{"empty", true, {}, FileFault::None, Outcome::Damaged}, 1},
        {{"cut", true, {0, 0}, FileFault::None, Outcome::Damaged}, 1},
        {{"one byte too many", true, {0, 0, 0, 0, 0}, FileFault::None, Outcome::Damaged}, 1},
        {{"far too long", true, std::vector<uint8_t>(100000, 0), FileFault::None, Outcome::Damaged},
         1},
    };
    Add(new LoadScreen(), kScreenLoad);
    OptionScreen* options = Add(new OptionScreen(), kScreenOption);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.what);
        Prepare("Data/Sound.dat", c.file);
        game.soundEnabled = 7;
        Start(kScreenLoad);
        ASSERT_TRUE(Frame(0.0f));
        EXPECT_EQ(game.soundEnabled, c.soundEnabled);

        // The player switches the sound off: saved, unless the file could
        // not be read.
        Start(kScreenOption);
        ASSERT_TRUE(Frame());
        ASSERT_TRUE(Frame());
        options->menu.selection = OptionScreen::ItemSoundOff;
        Release(KeyStart);
        EXPECT_EQ(RunUntilRequest(), kScreenMainMenu);
        EXPECT_EQ(game.soundEnabled, 0);
        if (c.file.outcome != Outcome::Unreadable) {
            EXPECT_EQ(ReadBytes(file), off);
        }
        ExpectFileKept(c.file);
    }
}

// --- Data/Continue.dat: the level screen's marker, the name entry's record -

std::vector<uint8_t> PendingFile(const std::vector<uint8_t>& name, int32_t score) {
    std::vector<uint8_t> bytes;
    PutInt32(&bytes, 2);
    PutInt32(&bytes, static_cast<int32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    PutInt32(&bytes, score);
    return bytes;
}

TEST_F(PlayerFilesTest, ContinueFile) {
    struct Case {
        FileCase file;
        int continueOffered;
        const char* name;  // the name entry's name once entered
        int32_t score;     // the score it brought back (0: none)
    };
    const std::vector<uint8_t> ace = PendingFile({'A', 'C', 'E'}, 4321);
    const std::vector<uint8_t> cutName = {2, 0, 0, 0, 5, 0, 0, 0, 'A', 'C'};
    const std::vector<uint8_t> hugeName = {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'A'};
    const Case cases[] = {
        {{"missing", false, {}, FileFault::None, Outcome::Missing}, 0, "", 0},
        {{"a pending name entry", true, ace, FileFault::None, Outcome::Read}, 1, "ACE", 4321},
        {{"a control byte in the name", true, PendingFile({'A', 7, 'E'}, 9), FileFault::None,
          Outcome::Read},
         1,
         "A?E",
         9},
        {{"no permission", true, ace, FileFault::OpenDenied, Outcome::Unreadable}, 0, "", 0},
        {{"a failing disk", true, ace, FileFault::ReadFails, Outcome::Unreadable}, 0, "", 0},
        {{"empty", true, {}, FileFault::None, Outcome::Damaged}, 0, "", 0},
        {{"a cut marker", true, {2, 0}, FileFault::None, Outcome::Damaged}, 0, "", 0},
        {{"the marker's top bit flipped",
          true,
          {2, 0, 0, 0x80, 0, 0, 0, 0},
          FileFault::None,
          Outcome::Damaged},
         0,
         "",
         0},
        {{"a cut name", true, cutName, FileFault::None, Outcome::Damaged}, 1, "", 0},
        {{"a huge name length", true, hugeName, FileFault::None, Outcome::Damaged}, 1, "", 0},
        {{"bytes after the score", true, JoinBytes({ace, {0}}), FileFault::None, Outcome::Damaged},
         1,
         "",
         0},
    };
    ChooseLevelScreen* levels = Add(new ChooseLevelScreen(), kScreenChooseLevel);
    EditNameScreen* entry = Add(new EditNameScreen(), kScreenEditName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.what);
        Prepare("Data/Continue.dat", c.file);
        Start(kScreenChooseLevel);
        ASSERT_TRUE(Frame(0.0f));
        EXPECT_EQ(levels->continueAvailable, c.continueOffered);

        // The name entry resumes what is pending, and the program ends in
        // it: the entry is saved, unless the file could not be read.
        game.score = 0;
        Start(kScreenEditName);
        ASSERT_TRUE(Frame(0.0f));
        EXPECT_EQ(std::string(entry->name.CStr()), c.name);
        EXPECT_EQ(game.score, c.score);
        entry->Leave();
        if (c.file.outcome != Outcome::Unreadable) {
            std::vector<uint8_t> name(c.name, c.name + std::string(c.name).size());
            EXPECT_EQ(ReadBytes(file), PendingFile(name, c.score));
        }
        ExpectFileKept(c.file);
    }
}

// --- Data/settings.ini: read at start, written when a setting changes ----
//
// A damaged file gives what could be used and stays in place (a player may
// have edited it by hand) until the settings are next saved: it is moved
// aside just before.

std::vector<uint8_t> Text(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST_F(PlayerFilesTest, SettingsFile) {
    struct Case {
        FileCase file;
        int musicVolume;  // as read
    };
    Settings quiet;
    quiet.musicVolume = 40;
    const String quietText = FormatSettings(quiet);
    const std::vector<uint8_t> good = Text(quietText.CStr());
    std::vector<uint8_t> flipped = Text("[sound]\nmusic_volume = 40\n");
    flipped[flipped.size() - 2] ^= 0x80;
    std::string manyKeys = "[keyboard]\nup = Up";
    for (int i = 0; i < 10000; ++i) {
        manyKeys += ", W";
    }
    const Case cases[] = {
        {{"missing", false, {}, FileFault::None, Outcome::Missing}, 80},
        {{"as the game writes it", true, good, FileFault::None, Outcome::Read}, 40},
        {{"empty: every default", true, {}, FileFault::None, Outcome::Read}, 80},
        {{"no permission", true, good, FileFault::OpenDenied, Outcome::Unreadable}, 80},
        {{"a failing disk", true, good, FileFault::ReadFails, Outcome::Unreadable}, 80},
        {{"cut in a line", true, Text("[sound]\nmusic_volume = 40\neffects_vol"), FileFault::None,
          Outcome::Damaged},
         40},
        {{"a flipped byte in a value", true, flipped, FileFault::None, Outcome::Damaged}, 80},
        {{"a huge count of keys on a line", true, Text(manyKeys), FileFault::None,
          Outcome::Damaged},
         80},
        {{"far too long", true, std::vector<uint8_t>(100000, '#'), FileFault::None,
          Outcome::Damaged},
         80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.what);
        Prepare("Data/settings.ini", c.file);
        game.settings = Settings();
        game.ReadSettings();
        EXPECT_EQ(game.settings.musicVolume, c.musicVolume);

        // The player changes a setting: saved, unless the file could not be
        // read.
        game.settings.effectsVolume = 30;
        EXPECT_EQ(game.StoreSettings(), c.file.outcome != Outcome::Unreadable);
        if (c.file.outcome != Outcome::Unreadable) {
            const String written = FormatSettings(game.settings);
            EXPECT_EQ(ReadBytes(file), Text(written.CStr()));
        }
        ExpectFileKept(c.file);
    }
}

}  // namespace
