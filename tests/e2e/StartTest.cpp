// Starting the real program on the headless machine: where it finds its
// content (beside the program, the installed game, --data), why it refuses
// to start without it (exit code 1, the folders looked in named), the
// user folder it makes when none is given, and the window the command line
// asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Folders.h"
#include "app/GameApp.h"
#include "context/GameContext.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder's native path without its trailing "/".
std::string Bare(const GameHarness& game, const std::string& relative = "") {
    const std::string path = game.Path(relative);
    return path.back() == '/' ? path.substr(0, path.size() - 1) : path;
}

void CopyBuiltData(const fs::path& folder) {
    fs::create_directories(folder);
    fs::copy(fs::path(ZARNOTH_GAME_DIR) / "Data", folder / "Data", fs::copy_options::recursive);
}

TEST(StartWithoutContent, EndsWithOneAndNamesTheFoldersLookedIn) {
    if (!GameHarness::BuiltDataExists()) {
        GTEST_SKIP() << "the game's Data is not built";
    }
    struct Case {
        const char* what;
        std::function<void(GameHarness&, LaunchOptions*)> arrange;
        std::function<std::string(const GameHarness&)> message;
    };
    const Case cases[] = {
        {"no Data anywhere", [](GameHarness& g, LaunchOptions*) { fs::remove_all(g.Path("Data")); },
         [](const GameHarness& g) {
             return "cannot find the game's content: there is no Data folder in " + Bare(g);
         }},
        {"no Data beside the program nor in the installed game",
         [](GameHarness& g, LaunchOptions*) {
             fs::remove_all(g.Path("Data"));
             platform::headless::SetInstalledDataFolders({g.Path("prefix/share/zarnoth")});
         },
         [](const GameHarness& g) {
             return "cannot find the game's content: there is no Data folder in " + Bare(g) +
                    " or " + g.Path("prefix/share/zarnoth");
         }},
        {"--data without a Data folder",
         [](GameHarness& g, LaunchOptions* launch) {
             fs::create_directories(g.Path("mine"));
             launch->dataFolder = g.Path("mine/./");
         },
         [](const GameHarness& g) {
             return "cannot find the game's content: there is no Data folder in " + g.Path("mine");
         }},
        {"no collection",
         [](GameHarness& g, LaunchOptions*) { fs::remove(g.Path("Data/Shooting.gan")); },
         [](const GameHarness& g) {
             return "cannot read the game's content in " + Bare(g) +
                    ": Data/Shooting.gan: No such file or directory";
         }},
        {"the stage file a folder",
         [](GameHarness& g, LaunchOptions*) {
             fs::remove(g.Path("Data/Game.stg"));
             fs::create_directories(g.Path("Data/Game.stg"));
         },
         [](const GameHarness& g) {
             return "cannot read the game's content in " + Bare(g) +
                    ": Data/Game.stg: cannot be read or is empty";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        c.arrange(game, &game.Launch());
        EXPECT_FALSE(game.Boot());
        EXPECT_EQ(game.Finish(), 1);
        EXPECT_FALSE(platform::headless::WindowExists());
        EXPECT_EQ(platform::headless::FatalErrors(), std::vector<std::string>{c.message(game)});
    }
}

TEST(StartWithContent, ReadsItFromTheFirstFolderThatHasIt) {
    if (!GameHarness::BuiltDataExists()) {
        GTEST_SKIP() << "the game's Data is not built";
    }
    struct Case {
        const char* what;
        std::function<void(GameHarness&)> arrange;
        const char* dataFolder;  // relative to the scratch folder; "" for itself
    };
    const Case cases[] = {
        {"beside the program before the installed game",
         [](GameHarness& g) {
             CopyBuiltData(g.Path("prefix/share/zarnoth"));
             platform::headless::SetInstalledDataFolders({g.Path("prefix/share/zarnoth")});
         },
         ""},
        {"the installed game",
         [](GameHarness& g) {
             fs::remove_all(g.Path("Data"));
             CopyBuiltData(g.Path("prefix/share/zarnoth"));
             platform::headless::SetInstalledDataFolders(
                 {g.Path("moved/share/zarnoth"), g.Path("prefix/share/zarnoth")});
         },
         "prefix/share/zarnoth"},
        {"--data before Data beside the program",
         [](GameHarness& g) {
             CopyBuiltData(g.Path("mine"));
             g.Launch().dataFolder = g.Path("mine");
         },
         "mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        c.arrange(game);
        ASSERT_TRUE(game.Boot());
        EXPECT_EQ(platform::GetFolders().data, Bare(game, c.dataFolder));
        EXPECT_EQ(game.RunFrames(2), 2);
        EXPECT_GT(game.Context().sprites.ObjectCount(), 0) << "the collection was read";
    }
}

TEST(StartWithoutUserFolder, MakesTheDefaultOneWithItsLog) {
    if (!GameHarness::BuiltDataExists()) {
        GTEST_SKIP() << "the game's Data is not built";
    }
    GameHarness game;
    const std::string home = game.Path("home/.local/share/zarnoth");
    platform::headless::SetDefaultUserFolder(home);
    game.Launch().userFolder.clear();
    ASSERT_TRUE(game.Boot());
    EXPECT_EQ(platform::GetFolders().user, home);
    EXPECT_TRUE(fs::is_directory(home + "/Log"));
    game.Finish();

    // With no home at all the player's files stay beside the program.
    GameHarness homeless;
    homeless.Launch().userFolder.clear();
    ASSERT_TRUE(homeless.Boot());
    EXPECT_EQ(platform::GetFolders().user, Bare(homeless));
}

TEST(StartWindow, OpensAsTheCommandLineSays) {
    if (!GameHarness::BuiltDataExists()) {
        GTEST_SKIP() << "the game's Data is not built";
    }
    struct Case {
        LaunchOptions::Screen screen;
        int scale;
        bool fullscreen;
    };
    const Case cases[] = {
        {LaunchOptions::Screen::Default, 0, false},
        {LaunchOptions::Screen::Fullscreen, 0, true},
        {LaunchOptions::Screen::Window, 3, false},
    };
    for (const Case& c : cases) {
        GameHarness game;
        game.Launch().screen = c.screen;
        game.Launch().scale = c.scale;
        ASSERT_TRUE(game.Boot());
        const platform::WindowOptions asked = platform::headless::LastWindowOptions();
        EXPECT_EQ(asked.scale, c.scale);
        EXPECT_EQ(asked.fullscreen, c.fullscreen);
    }
}

// Pixel doubling is asked for by the flag file in the user folder or, as
// before, beside the program.
TEST(StartPixelDoubling, FollowsTheFlagInTheUserFolderOrBesideTheProgram) {
    if (!GameHarness::BuiltDataExists()) {
        GTEST_SKIP() << "the game's Data is not built";
    }
    for (const std::string flag : {"", "Double.zoq", "user/Double.zoq"}) {
        SCOPED_TRACE(flag);
        GameHarness game;
        if (!flag.empty()) {
            ASSERT_TRUE(game.WriteFile(flag, {}));
        }
        ASSERT_TRUE(game.Boot());
        EXPECT_EQ(game.TheProgram().App()->PixelDoubling(), !flag.empty());
    }
}

}  // namespace
