// Where a game path leads once the folders are set: content from the data
// folder, the player's files from the user folder only, the flag file from
// the user folder then the program's, every write into the user folder; the
// reasons a file call failed, refused writes, and the folder helpers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Folders.h"
#include "kit/TestScratch.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// A program folder, a data folder and a user folder side by side, each with
// a Data folder, mapped by the game's own rules.
class PlatformFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = kit::FreshScratchFolder("folders");
        for (const char* folder : {"program", "data", "user"}) {
            fs::create_directories(root / folder / "Data");
        }
        SetFolders(Folders{Native("program"), Native("data"), Native("user")}, kPlayerFileRules,
                   kPlayerFileRuleCount);
    }
    void TearDown() override {
        headless::Reset();
        fs::remove_all(root);
    }

    std::string Native(const std::string& relative) const { return (root / relative).string(); }
    // A name under the program's folder as the game writes it.
    std::string Game(const std::string& name) const {
        return kit::GameNotation(Native("program") + "/") + name;
    }
    void Put(const std::string& relative, const std::string& text) const {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    std::string Text(const std::string& relative) const {
        std::ifstream in(root / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // What a read of the game's name finds: the file's text, or "-".
    std::string Read(const std::string& name) const {
        File file = OpenFile(Game(name), FileRead);
        if (file == nullptr) {
            return "-";
        }
        char buffer[64] = {};
        const int n = ReadFile(file, buffer, sizeof buffer);
        CloseFile(file);
        return std::string(buffer, static_cast<size_t>(n));
    }

    fs::path root;
};

TEST_F(PlatformFoldersTest, ReadsFindContentInTheDataFolderAndPlayerFilesInTheUserFolderOnly) {
    struct Case {
        const char* name;
        const char* userFile;   // where the user folder holds the name
        const char* inProgram;  // what each folder holds; null: nothing
        const char* inData;
        const char* inUser;
        const char* found;
    };
    const Case cases[] = {
        {"Data\\Shooting.gan", "Shooting.gan", "program", "data", "user", "data"},
        {"DATA\\SHOOTING.GAN", "Shooting.gan", nullptr, "data", nullptr, "data"},
        {"Data\\Game.stg", "Game.stg", "program", nullptr, "user", "-"},
        {"Data\\Sound.dat", "Sound.dat", "program", "data", "user", "user"},
        {"Data\\Sound.dat", "Data/Sound.dat", "program", "data", "user", "-"},
        {"data\\highscore.DAT", "Highscore.dat", "program", "data", nullptr, "-"},
        {"Data\\Continue.dat", "Continue.dat", nullptr, "data", "user", "user"},
        {"Log\\2026_12_18.txt", "Log/2026_12_18.txt", "program", "data", "user", "user"},
        {"Double.zoq", "Double.zoq", "program", "data", "user", "user"},
        {"Double.zoq", "Double.zoq", "program", "data", nullptr, "program"},
        {"Double.zoq", "Double.zoq", nullptr, "data", nullptr, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.userFile);
        std::string relative = c.name;
        for (char& ch : relative) {
            ch = ch == '\\' ? '/' : ch;
        }
        fs::remove_all(root / "program");
        fs::remove_all(root / "data");
        fs::remove_all(root / "user");
        if (c.inProgram != nullptr) {
            Put("program/" + relative, c.inProgram);
        }
        if (c.inData != nullptr) {
            Put("data/" + relative, c.inData);
        }
        if (c.inUser != nullptr) {
            Put(std::string("user/") + c.userFile, c.inUser);
        }
        EXPECT_EQ(Read(c.name), c.found);
    }
}

TEST_F(PlatformFoldersTest, EveryWriteAndDeletionHappensInTheUserFolder) {
    Put("data/Data/Sound.dat", "content");
    Put("program/Data/Sound.dat", "old copy");
    for (const char* name : {"Data\\Sound.dat", "Data\\Notes.txt"}) {
        File file = OpenFile(Game(name), FileReplace);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(WriteFile(file, "new", 3), 3);
        EXPECT_TRUE(CloseFile(file));
    }
    File log = OpenFile(Game("Log\\2026_12_18.txt"), FileAppend);
    ASSERT_NE(log, nullptr) << "the missing Log folder is made";
    EXPECT_EQ(WriteFile(log, "line", 4), 4);
    EXPECT_TRUE(CloseFile(log));

    EXPECT_EQ(Text("user/Sound.dat"), "new");
    EXPECT_EQ(Text("user/Notes.txt"), "new");
    EXPECT_EQ(Text("user/Log/2026_12_18.txt"), "line");
    EXPECT_EQ(Text("data/Data/Sound.dat"), "content");
    EXPECT_EQ(Text("program/Data/Sound.dat"), "old copy");
    EXPECT_FALSE(fs::exists(root / "data" / "Data" / "Notes.txt"));

    EXPECT_TRUE(platform::DeleteFile(Game("Data\\Sound.dat")));
    EXPECT_FALSE(fs::exists(root / "user" / "Sound.dat"));
    EXPECT_TRUE(fs::exists(root / "data" / "Data" / "Sound.dat"));
    EXPECT_TRUE(fs::exists(root / "program" / "Data" / "Sound.dat"));
}

TEST_F(PlatformFoldersTest, NamesOutsideTheProgramsFolderAndAnEndedMappingAreUsedAsTheyAre) {
    Put("programs/Data/Sound.dat", "beside");  // shares the start of the program's name
    Put("program/Data/Sound.dat", "program");
    Put("user/Sound.dat", "user");
    File file = OpenFile(kit::GameNotation(Native("programs/Data/Sound.dat")), FileRead);
    EXPECT_NE(file, nullptr);
    CloseFile(file);

    // The program's folder as the user folder keeps the player's files in
    // its Data, as the game always did.
    SetFolders(Folders{Native("program"), Native("data"), Native("program")}, kPlayerFileRules,
               kPlayerFileRuleCount);
    EXPECT_EQ(Read("Data\\Sound.dat"), "program");
    File replaced = OpenFile(Game("Data\\Sound.dat"), FileReplace);
    EXPECT_EQ(WriteFile(replaced, "again", 5), 5);
    EXPECT_TRUE(CloseFile(replaced));
    EXPECT_EQ(Text("program/Data/Sound.dat"), "again");

    SetFolders(Folders(), kPlayerFileRules, kPlayerFileRuleCount);
    EXPECT_EQ(Read("Data\\Sound.dat"), "again");
    EXPECT_TRUE(GetFolders().user.empty());
}

TEST_F(PlatformFoldersTest, FailuresSayWhyAndRefusedWritesChangeNothing) {
    EXPECT_EQ(OpenFile(Game("Data\\Missing.dat"), FileRead), nullptr);
    EXPECT_EQ(LastFileError(), "No such file or directory");

    Put("user/Sound.dat", "kept");
    headless::RefuseWrites(Native("user/Sound.dat"), EACCES);
    headless::RefuseWrites(Native("user/Sub"), EACCES);
    EXPECT_EQ(OpenFile(Game("Data\\Sound.dat"), FileReplace), nullptr);
    EXPECT_EQ(LastFileError(), "Permission denied");
    EXPECT_EQ(OpenFile(Game("Data\\Sound.dat"), FileAppend), nullptr);
    EXPECT_FALSE(platform::DeleteFile(Game("Data\\Sound.dat")));
    EXPECT_FALSE(MakeFolders(Native("user/Sub/Deeper")));
    EXPECT_EQ(Text("user/Sound.dat"), "kept");
    EXPECT_EQ(Read("Data\\Sound.dat"), "kept") << "reads are not refused";
    EXPECT_FALSE(fs::exists(root / "user" / "Sub"));

    // A folder of the user folder that went missing is made again for a
    // write, unless that is refused too.
    File outside = OpenFile(Game("Log\\2026_12_18.txt"), FileAppend);
    EXPECT_NE(outside, nullptr) << "only the refused folder is read-only";
    CloseFile(outside);
    EXPECT_TRUE(fs::exists(root / "user" / "Log" / "2026_12_18.txt"));
    fs::remove_all(root / "user");
    headless::RefuseWrites(Native("user"), EACCES);
    EXPECT_EQ(OpenFile(Game("Data\\Highscore.dat"), FileReplace), nullptr);
    EXPECT_EQ(LastFileError(), "Permission denied");
    EXPECT_FALSE(fs::exists(root / "user"));
}

TEST(PlatformFolderHelpers, AbsolutePathsAndFolderCreation) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string here = cwd;
    struct Case {
        std::string path;
        std::string absolute;
    };
    const Case cases[] = {
        {"/a/./b/../c/", "/a/c"},
        {"/../..", "/"},
        {"game/Data", (here == "/" ? "" : here) + "/game/Data"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbsolutePath(c.path), c.absolute) << c.path;
    }

    const fs::path root = kit::FreshScratchFolder("folder_helpers");
    const std::string deep = (root / "a" / "b" / "c").string();
    EXPECT_FALSE(FolderExists(deep));
    EXPECT_TRUE(MakeFolders(deep));
    EXPECT_TRUE(FolderExists(deep));
    EXPECT_EQ(fs::status(deep).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(MakeFolders(deep)) << "a folder that exists is fine";
    std::ofstream(root / "file") << "x";
    EXPECT_FALSE(MakeFolders((root / "file" / "sub").string()));
    EXPECT_EQ(LastFileError(), "Not a directory");
    EXPECT_FALSE(FolderExists((root / "file").string()));
    fs::remove_all(root);
}

}  // namespace
