// Game paths on the POSIX file system: "\" separators, case-insensitive
// components, creation in the folder that matched, deletion.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kit/TestScratch.h"
#include "platform/Platform.h"
#include "util/System.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder of its own per test, with a Data folder holding a few
// files of mixed case.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = kit::FreshScratchFolder("paths");
        fs::create_directories(root / "Data" / "Sub");
        Touch(root / "Data" / "Sound.dat");
        Touch(root / "Data" / "Sub" / "Deep.bin");
    }
    void TearDown() override { fs::remove_all(root); }

    static void Touch(const fs::path& p) {
        std::FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr) << p;
        std::fclose(f);
    }

    // The native folder written in game notation, with a trailing "\".
    std::string GameRoot() const { return kit::GameNotation(root.string() + "/"); }

    std::string Native(const std::string& relative) const { return (root / relative).string(); }

    fs::path root;
};

TEST_F(PathsTest, ComponentsMatchWithoutRegardToCase) {
    struct Case {
        const char* game;
        const char* native;
    };
    const Case cases[] = {
        {"Data\\Sound.dat", "Data/Sound.dat"},
        {"DATA\\SOUND.DAT", "Data/Sound.dat"},
        {"data\\sound.DAT", "Data/Sound.dat"},
        {"data/sub\\DEEP.bin", "Data/Sub/Deep.bin"},
        {"Data\\\\Sound.dat", "Data/Sound.dat"},  // empty components are skipped
        {"DATA\\Missing.dat", "Data/Missing.dat"},
        {"DATA\\NoFolder\\X.dat", "Data/NoFolder/X.dat"},  // kept as written once missing
    };
    for (const Case& c : cases) {
        std::string native;
        ASSERT_TRUE(platform::ResolvePath(GameRoot() + c.game, false, &native)) << c.game;
        EXPECT_EQ(native, Native(c.native)) << c.game;
    }
}

TEST_F(PathsTest, ExactMatchPreferredAmongSeveral) {
    Touch(root / "Data" / "a.txt");
    Touch(root / "Data" / "A.txt");
    struct Case {
        const char* game;
        const char* native;
    };
    const Case cases[] = {
        {"Data\\a.txt", "Data/a.txt"},
        {"Data\\A.txt", "Data/A.txt"},
        {"Data\\a.TXT", "Data/A.txt"},  // no exact match: the smallest name, every time
    };
    for (const Case& c : cases) {
        std::string native;
        ASSERT_TRUE(platform::ResolvePath(GameRoot() + c.game, false, &native));
        EXPECT_EQ(native, Native(c.native)) << c.game;
    }
}

TEST_F(PathsTest, CreateNeedsExistingFolders) {
    std::string native;
    ASSERT_TRUE(platform::ResolvePath(GameRoot() + "DATA\\new.dat", true, &native));
    EXPECT_EQ(native, Native("Data/new.dat"));
    ASSERT_TRUE(platform::ResolvePath(GameRoot() + "DATA\\SOUND.DAT", true, &native));
    EXPECT_EQ(native, Native("Data/Sound.dat"));  // an existing file is reused

    const char* refused[] = {
        "Nowhere\\new.dat",          // missing folder
        "Data\\Sound.dat\\new.dat",  // a file is not a folder
        "Data\\",                    // names no file
    };
    for (const char* game : refused) {
        native = "unchanged";
        EXPECT_FALSE(platform::ResolvePath(GameRoot() + game, true, &native)) << game;
        EXPECT_EQ(native, "unchanged");
    }
    EXPECT_FALSE(platform::ResolvePath("", false, &native));
    EXPECT_FALSE(platform::ResolvePath("", true, &native));
}

TEST_F(PathsTest, RelativePathsStayRelative) {
    std::string native;
    ASSERT_TRUE(platform::ResolvePath("NoSuchFolderZ\\File.dat", false, &native));
    EXPECT_EQ(native, "NoSuchFolderZ/File.dat");
}

TEST_F(PathsTest, DeleteFindsTheFileWithoutRegardToCase) {
    EXPECT_TRUE(DeleteFile(String((GameRoot() + "DATA\\SOUND.DAT").c_str())));
    EXPECT_FALSE(fs::exists(root / "Data" / "Sound.dat"));
    EXPECT_FALSE(DeleteFile(String((GameRoot() + "DATA\\SOUND.DAT").c_str())));
    EXPECT_FALSE(platform::DeleteFile(GameRoot() + "Data\\Sub"));  // folders are not deleted
    EXPECT_TRUE(fs::exists(root / "Data" / "Sub"));
}

}  // namespace
