// Platform files by mode: a file does only what its mode allows, appends
// keep what was there, and opens that could touch the wrong thing are
// refused without leaving anything behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Platform.h"
#include "kit/TestScratch.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

class PlatformFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = kit::FreshScratchFolder("files");
        fs::create_directories(root / "Data" / "Sub");
        Put("Old.dat", "old");
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Game(const std::string& relative) const {
        return kit::GameNotation(root.string() + "/") + relative;
    }

    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(root / "Data" / name, std::ios::binary) << text;
    }

    std::string Text(const std::string& name) const {
        std::ifstream in(root / "Data" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    size_t EntryCount() const {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(root / "Data"), fs::directory_iterator()));
    }

    fs::path root;
};

TEST_F(PlatformFilesTest, EachModeDoesOnlyItsPart) {
    char buffer[16] = {};

    File read = OpenFile(Game("DATA\\OLD.DAT"), FileRead);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(WriteFile(read, "x", 1), 0);
    EXPECT_EQ(ReadFile(read, buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "old");
    ASSERT_TRUE(SeekFile(read, 2));
    EXPECT_EQ(ReadFile(read, buffer, sizeof buffer), 1);
    EXPECT_EQ(buffer[0], 'd');
    EXPECT_TRUE(CloseFile(read));
    EXPECT_EQ(Text("Old.dat"), "old");

    // The writing modes, in turn on the same files: neither reads nor seeks,
    // and a replacement shows nothing until it is closed.
    struct Write {
        const char* game;
        FileMode mode;
        const char* bytes;
        const char* name;
        const char* whileOpen;  // what a reader sees before the close; null: not checked
        const char* after;
    };
    const Write writes[] = {
        {"data\\old.dat", FileAppend, "+new", "Old.dat", nullptr, "old+new"},
        {"Data\\Fresh.txt", FileAppend, "one", "Fresh.txt", nullptr, "one"},
        {"Data\\OLD.dat", FileReplace, "r", "Old.dat", "old+new", "r"},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.game);
        File file = OpenFile(Game(w.game), w.mode);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(ReadFile(file, buffer, sizeof buffer), 0);
        EXPECT_FALSE(SeekFile(file, 0));
        const int size = static_cast<int>(std::string(w.bytes).size());
        EXPECT_EQ(WriteFile(file, w.bytes, size), size);
        if (w.whileOpen != nullptr) {
            EXPECT_EQ(Text(w.name), w.whileOpen);
        }
        EXPECT_TRUE(CloseFile(file));
        EXPECT_EQ(Text(w.name), w.after);
    }
    EXPECT_EQ(EntryCount(), 3u);  // Old.dat, Fresh.txt, Sub

    EXPECT_EQ(ReadFile(nullptr, buffer, 1), 0);
    EXPECT_EQ(WriteFile(nullptr, "x", 1), 0);
    EXPECT_FALSE(SeekFile(nullptr, 0));
    EXPECT_TRUE(CloseFile(nullptr));
}

TEST_F(PlatformFilesTest, RefusedOpensLeaveNothingBehind) {
    struct Case {
        const char* game;
        FileMode mode;
    };
    const Case cases[] = {
        {"Data\\Missing.dat", FileRead},
        {"Nowhere\\New.dat", FileReplace},
        {"Nowhere\\New.txt", FileAppend},
        {"Data\\Old.dat\\New.dat", FileReplace},  // a file is not a folder
        {"Data\\Sub", FileReplace},               // a folder is never replaced
        {"Data\\Sub", FileAppend},
        {"Data\\", FileReplace},  // names no file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenFile(Game(c.game), c.mode), nullptr) << c.game << " mode " << c.mode;
    }
    EXPECT_EQ(EntryCount(), 2u);
    EXPECT_TRUE(fs::is_directory(root / "Data" / "Sub"));
    EXPECT_EQ(Text("Old.dat"), "old");
}

}  // namespace
