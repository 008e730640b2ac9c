// Platform files by mode: a file does only what its mode allows, appends
// keep what was there, opens that could touch the wrong thing are refused
// without leaving anything behind, failures say whether the file is missing
// or could not be used, and renames never replace a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kit/TestScratch.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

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
        FileErrorKind why;
    };
    const Case cases[] = {
        {"Data\\Missing.dat", FileRead, FileErrorMissing},
        {"Nowhere\\New.dat", FileReplace, FileErrorMissing},
        {"Nowhere\\New.txt", FileAppend, FileErrorMissing},
        {"Data\\Old.dat\\New.dat", FileReplace, FileErrorMissing},  // a file is not a folder
        {"Data\\Sub", FileReplace, FileErrorOther},                 // a folder is never replaced
        {"Data\\Sub", FileAppend, FileErrorOther},
        {"Data\\", FileReplace, FileErrorMissing},  // names no file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenFile(Game(c.game), c.mode), nullptr) << c.game << " mode " << c.mode;
        EXPECT_EQ(LastFileErrorKind(), c.why) << c.game << " mode " << c.mode;
        EXPECT_FALSE(LastFileError().empty());
    }
    EXPECT_EQ(EntryCount(), 2u);
    EXPECT_TRUE(fs::is_directory(root / "Data" / "Sub"));
    EXPECT_EQ(Text("Old.dat"), "old");
}

// A read that stops short tells the end of the file from an error, and a
// file the machine is told to fail fails as a real one would: the open is
// denied, or it opens and every read fails.
TEST_F(PlatformFilesTest, ReadsTellTheEndOfAFileFromAnError) {
    using headless::FileFault;
    struct Case {
        const char* what;
        const char* game;
        FileFault fault;
        FileErrorKind atOpen;  // None: it opens
        FileErrorKind atRead;
        const char* reason;  // part of the system's words, "" for none
    };
    const Case cases[] = {
        {"a file read to its end", "Data\\Old.dat", FileFault::None, FileErrorNone, FileErrorNone,
         ""},
        {"no such file", "Data\\Gone.dat", FileFault::None, FileErrorMissing, FileErrorNone,
         "No such file"},
        {"a folder in the way", "Data\\Sub", FileFault::None, FileErrorNone, FileErrorOther,
         "directory"},
        {"no permission", "Data\\Old.dat", FileFault::OpenDenied, FileErrorOther, FileErrorNone,
         "ermission"},
        {"a failing disk", "Data\\Old.dat", FileFault::ReadFails, FileErrorNone, FileErrorOther,
         "Input/output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string native = (root / "Data" / (c.game + 5)).string();
        headless::SetFileFault(native, c.fault);
        File file = OpenFile(Game(c.game), FileRead);
        EXPECT_EQ(file == nullptr ? LastFileErrorKind() : FileErrorNone, c.atOpen);
        bool failed = file == nullptr;
        if (file != nullptr) {
            char buffer[8];
            while (ReadFile(file, buffer, sizeof buffer) > 0) {
            }
            failed = ReadFailed(file);
            EXPECT_EQ(failed, c.atRead != FileErrorNone);
            if (failed) {
                EXPECT_EQ(LastFileErrorKind(), c.atRead);
            }
            EXPECT_TRUE(CloseFile(file));
        }
        if (failed) {
            EXPECT_NE(LastFileError().find(c.reason), std::string::npos) << LastFileError();
        }
        // A faked fault touches reads only: the file is there as it was and
        // can still be replaced, and without the fault it reads again.
        if (c.fault != FileFault::None) {
            EXPECT_EQ(Text("Old.dat"), "old");
            File out = OpenFile(Game(c.game), FileReplace);
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(WriteFile(out, "old", 3), 3);
            EXPECT_TRUE(CloseFile(out));
            headless::SetFileFault(native, FileFault::None);
            File again = OpenFile(Game(c.game), FileRead);
            char buffer[8];
            EXPECT_EQ(ReadFile(again, buffer, sizeof buffer), 3);
            EXPECT_FALSE(ReadFailed(again));
            EXPECT_TRUE(CloseFile(again));
        }
    }
    headless::Reset();
}

TEST_F(PlatformFilesTest, RenamesKeepTheBytesAndNeverReplaceAFile) {
    Put("Taken.dat", "taken");
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        FileErrorKind why;  // None: renamed
    };
    const Case cases[] = {
        {"a file taken by its name in any case", "data\\OLD.DAT", "Data\\Aside.dat", FileErrorNone},
        {"onto a name that is taken", "Data\\Aside.dat", "Data\\Taken.dat", FileErrorExists},
        {"a file that is not there", "Data\\Gone.dat", "Data\\Other.dat", FileErrorMissing},
        {"into a missing folder", "Data\\Aside.dat", "Nowhere\\Aside.dat", FileErrorMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool renamed = RenameFile(Game(c.from), Game(c.to));
        EXPECT_EQ(renamed, c.why == FileErrorNone);
        if (!renamed) {
            EXPECT_EQ(LastFileErrorKind(), c.why);
        }
    }
    EXPECT_FALSE(fs::exists(root / "Data" / "Old.dat"));
    EXPECT_EQ(Text("Aside.dat"), "old");
    EXPECT_EQ(Text("Taken.dat"), "taken");
    EXPECT_EQ(EntryCount(), 3u);  // Aside.dat, Taken.dat, Sub
}

}  // namespace
