// The day's log file and the program folder it lives beside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kit/TestScratch.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "util/Log.h"
#include "util/System.h"

namespace {

namespace fs = std::filesystem;

// Checks how the program's folder is worked out from its module file name, and which file a log
// line ends up in and in what form. The clock and the module name are set by hand on the headless
// platform, while the log files are real ones under a scratch folder. The fixture points the
// module name into that folder, so what WriteLog writes lands where the tests look. Creating the
// Log folder is left to the tests, because its absence is one of the cases.
platform::LocalTime At(int year, int month, int day, int hour, int minute, int second) {
    platform::LocalTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// The "program" lives in a scratch folder of its own.
class LogTest : public ::testing::Test {
protected:
    // The reset comes first so that it cannot undo the module name that UseProgramFolder sets.
    void SetUp() override {
        platform::headless::Reset();
        root = kit::FreshScratchFolder("log");
        UseProgramFolder(root / "game");
    }
    void TearDown() override {
        platform::headless::Reset();
        fs::remove_all(root);
    }

    // Creates the folder but not the module file named in it, so a new program folder is empty,
    // which LineDroppedWhenTheFileCannotBeOpened counts on. A test may call it again to move the
    // program.
    void UseProgramFolder(const fs::path& folder) {
        programFolder = folder;
        fs::create_directories(folder);
        platform::headless::SetModuleFileName((folder / "zarnoth").string());
    }

    // Binary mode keeps line ends as they were written. A missing file reads as an empty string,
    // so comparing with a non-empty text fails for it too.
    static std::string Contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path root;
    fs::path programFolder;
};

TEST_F(LogTest, AppDirIsTheWholeFolderWithItsBackslash) {
    EXPECT_EQ(std::string(GetAppDir().CStr()), kit::GameNotation(programFolder.string()) + "\\");

    platform::headless::SetModuleFileName("/Program Files/Game/game.exe");
    EXPECT_EQ(GetAppDir(), "\\Program Files\\Game\\");

    // Far longer than the handheld's fixed path buffers.
    std::string deep = "/";
    // Twelve parts of 40 letters and a slash, after the leading slash, make 1 + 12 x 41 = 493
    // characters.
    for (int i = 0; i < 12; ++i) {
        deep += std::string(40, static_cast<char>('a' + i)) + "/";
    }
    platform::headless::SetModuleFileName(deep + "zarnoth");
    const String dir = GetAppDir();
    EXPECT_GT(dir.Length(), 400);
    EXPECT_EQ(std::string(dir.CStr()), kit::GameNotation(deep));

    // Without a separator there is no folder part, so the result is empty and not a lone
    // backslash.
    platform::headless::SetModuleFileName("zarnoth");
    EXPECT_TRUE(GetAppDir().IsEmpty());
}

TEST_F(LogTest, LinesGoToTheDaysFile) {
    fs::create_directories(programFolder / "Log");
    platform::headless::SetLocalTime(At(2003, 8, 4, 9, 5, 7));
    WriteLog("Deactivate");
    WriteLog(String("Can't open file in SpriteCollection::LoadFromFile:") + "\\x\\Data\\A.gan");
    EXPECT_EQ(Contents(programFolder / "Log" / "2003_8_4.txt"),
              "9:5:7\tDeactivate\n"
              "9:5:7\tCan't open file in SpriteCollection::LoadFromFile:\\x\\Data\\A.gan\n");

    // A second before midnight, then the next day.
    platform::headless::SetLocalTime(At(2003, 12, 31, 23, 59, 59));
    WriteLog("late");
    // 1000 is in milliseconds: one second takes 23:59:59 to 0:0:0 and moves day, month and year
    // together.
    platform::headless::AdvanceClock(1000);
    WriteLog("early");
    EXPECT_EQ(Contents(programFolder / "Log" / "2003_12_31.txt"), "23:59:59\tlate\n");
    EXPECT_EQ(Contents(programFolder / "Log" / "2004_1_1.txt"), "0:0:0\tearly\n");
    // One file for each of the three dates; a stray file would raise the count.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(programFolder / "Log"), fs::directory_iterator()), 3);
}

TEST_F(LogTest, FolderAndFileFoundWithoutRegardToCase) {
    fs::create_directories(programFolder / "LOG");
    { std::ofstream(programFolder / "LOG" / "2026_12_18.TXT") << "0:0:0\tbefore\n"; }
    platform::headless::SetLocalTime(At(2026, 12, 18, 12, 0, 0));
    WriteLog("after");
    EXPECT_EQ(Contents(programFolder / "LOG" / "2026_12_18.TXT"), "0:0:0\tbefore\n12:0:0\tafter\n");
}

TEST_F(LogTest, WorksFromADeepProgramFolder) {
    fs::path deep = root;
    // Eight parts of 40 letters, each with its separator, add 328 characters to the root.
    for (int i = 0; i < 8; ++i) {
        deep /= std::string(40, static_cast<char>('k' + i));
    }
    UseProgramFolder(deep);
    fs::create_directories(deep / "Log");
    ASSERT_GT(deep.string().size(), 300u);
    platform::headless::SetLocalTime(At(2010, 1, 2, 3, 4, 5));
    WriteLog("deep");
    EXPECT_EQ(Contents(deep / "Log" / "2010_1_2.txt"), "3:4:5\tdeep\n");
}

TEST_F(LogTest, LineDroppedWhenTheFileCannotBeOpened) {
    // No Log folder: it is not created and nothing appears.
    WriteLog("lost");
    EXPECT_FALSE(fs::exists(programFolder / "Log"));
    EXPECT_EQ(std::distance(fs::directory_iterator(programFolder), fs::directory_iterator()), 0);

    // "Log" is a file, not a folder: the line is dropped and the file kept.
    { std::ofstream(programFolder / "Log") << "plain file"; }
    WriteLog("lost again");
    EXPECT_EQ(Contents(programFolder / "Log"), "plain file");
}

}  // namespace
