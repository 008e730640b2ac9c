// Starting the real program on the headless machine: where it finds its
// content (beside the program, the installed game, --data), why it refuses
// to start without it (exit code 1, the folders looked in named), the
// user folder it makes when none is given, and the window the command line
// asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Folders.h"
#include "app/GameApp.h"
#include "context/GameContext.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessAudio.h"
#include "support/GameHarness.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder's native path without its trailing "/".
std::string Bare(const GameHarness& game, const std::string& relative = "") {
    const std::string path = game.Path(relative);
    // Cuts one slash at most, so "/tmp/x/" gives "/tmp/x" and a path without one comes back whole.
    // back() needs a non-empty string, so Path must not return an empty one.
    return path.back() == '/' ? path.substr(0, path.size() - 1) : path;
}

// Puts a second copy of the built content at folder/Data. The parents are made first, since a
// recursive copy creates just the last level of its target. Without overwrite_existing, a file
// already there makes the copy throw.
void CopyBuiltData(const fs::path& folder) {
    fs::create_directories(folder);
    fs::copy(fs::path(ZARNOTH_GAME_DIR) / "Data", folder / "Data", fs::copy_options::recursive);
}

TEST(StartWithoutContent, EndsWithOneAndNamesTheFoldersLookedIn) {
    // GTEST_SKIP returns from the test body, so without the built Data no harness is made and the
    // run shows a skip, not a failure.
    if (!GameHarness::BuiltDataExists()) {
        GTEST_SKIP() << "the game's Data is not built";
    }
    // arrange spoils the scratch folder or the launch options before Boot. message is a function
    // and not a string because the expected text holds the scratch path, which is known once the
    // case's harness exists.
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
             // This folder is named but not created, so the search finds nothing in either place.
             // The message must list both in the order searched, joined by " or ".
             platform::headless::SetInstalledDataFolders({g.Path("prefix/share/zarnoth")});
         },
         [](const GameHarness& g) {
             return "cannot find the game's content: there is no Data folder in " + Bare(g) +
                    " or " + g.Path("prefix/share/zarnoth");
         }},
        {"--data without a Data folder",
         [](GameHarness& g, LaunchOptions* launch) {
             fs::create_directories(g.Path("mine"));
             // The folder exists but holds no Data. Data beside the program is left in place, so
             // the case also shows that a wrong --data is not replaced by it. The message must
             // name the path tidied, "mine" and not "mine/./".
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
             // The file has to go first, as a folder cannot be made where a file stands. The path
             // then exists, so a mere check for existence would pass and the error must come from
             // reading it.
             fs::remove(g.Path("Data/Game.stg"));
             fs::create_directories(g.Path("Data/Game.stg"));
         },
         [](const GameHarness& g) {
             return "cannot read the game's content in " + Bare(g) +
                    ": Data/Game.stg: Is a directory";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness per case, since arrange damages the folder it is given.
        GameHarness game;
        c.arrange(game, &game.Launch());
        EXPECT_FALSE(game.Boot());
        // Finish is called after a refused Boot too, as it is what hands back the exit code.
        EXPECT_EQ(game.Finish(), 1);
        EXPECT_FALSE(platform::headless::WindowExists());
        // Comparing with a vector of one element makes a second message fail the test as surely as
        // a missing or a wrong one.
        EXPECT_EQ(platform::headless::FatalErrors(), std::vector<std::string>{c.message(game)});
    }
}

// The content the game cannot run without is read whole at start and handed
// to its readers: a file that is missing, cannot be read or is damaged ends
// the program before any screen, naming the file and the folder, and the
// player's saved game is left exactly as it was.
TEST(StartWithBadContent, EndsWithOneNamesTheFileAndKeepsTheSavedGame) {
    if (!GameHarness::BuiltDataExists()) {
        GTEST_SKIP() << "the game's Data is not built";
    }
    // What these bytes mean does not matter here. They have to come back identical, so a start
    // that rewrote or removed the file would be noticed.
    const std::vector<uint8_t> savedGame = {1, 0, 0, 0, 7, 7, 7, 7, 0x5a, 0xa5};
    // Makes an arrange step that keeps the first half of a file: 1001 bytes become 500. The step
    // holds the pointer and not the text, so the name must outlive it, as the string literals
    // passed here do.
    auto cut = [](const char* name) {
        return [name](GameHarness& g) {
            std::vector<uint8_t> bytes = g.ReadFile(name);
            bytes.resize(bytes.size() / 2);
            ASSERT_TRUE(g.WriteFile(name, bytes));
        };
    };
    // Makes an arrange step that overwrites four bytes at an offset with ff ff ff 7f, which is
    // 2147483647 as a little-endian 32-bit integer, the largest signed one. The file keeps its
    // length, so the count promises far more than can follow it.
    auto hugeCount = [](const char* name, size_t at) {
        return [name, at](GameHarness& g) {
            std::vector<uint8_t> bytes = g.ReadFile(name);
            // Keeps the four writes below inside the vector: for offset 0 the file must have at
            // least five bytes. A failed ASSERT returns from this lambda alone, which is why it
            // must return void.
            ASSERT_GT(bytes.size(), at + 4);
            bytes[at] = bytes[at + 1] = bytes[at + 2] = 0xff;
            bytes[at + 3] = 0x7f;
            ASSERT_TRUE(g.WriteFile(name, bytes));
        };
    };
    // file and why are the end of the expected message. They can be plain strings because the part
    // with the scratch path is put in front of them in the loop.
    struct Case {
        const char* what;
        std::function<void(GameHarness&)> arrange;
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"the stage file cut in half", cut("Data/Game.stg"), "Data/Game.stg",
         "damaged: not a stage file the game can read"},
        {"the stage file's first count huge", hugeCount("Data/Game.stg", 0), "Data/Game.stg",
         "damaged: not a stage file the game can read"},
        {"the stage file empty",
         [](GameHarness& g) { ASSERT_TRUE(g.WriteFile("Data/Game.stg", {})); }, "Data/Game.stg",
         "cannot be read or is empty"},
        {"the stage file on a failing disk",
         [](GameHarness& g) {
             // The fault is registered with the headless machine under the full path, not made on
             // the disk. ReadFails must give the input/output text, and OpenDenied in the next
             // case the permission text.
             platform::headless::SetFileFault(g.Path("Data/Game.stg"),
                                              platform::headless::FileFault::ReadFails);
         },
         "Data/Game.stg", "Input/output error"},
        {"the stage file without permission",
         [](GameHarness& g) {
             platform::headless::SetFileFault(g.Path("Data/Game.stg"),
                                              platform::headless::FileFault::OpenDenied);
         },
         "Data/Game.stg", "Permission denied"},
        {"the collection cut in half", cut("Data/Shooting.gan"), "Data/Shooting.gan",
         "damaged: not a sprite collection the game can read"},
        {"the collection's header flipped",
         [](GameHarness& g) {
             std::vector<uint8_t> bytes = g.ReadFile("Data/Shooting.gan");
             // XOR with 0xff inverts the eight bits of the seventh byte, so it changes whatever it
             // held, while the length of the file stays the same.
             bytes[6] ^= 0xff;
             ASSERT_TRUE(g.WriteFile("Data/Shooting.gan", bytes));
         },
         "Data/Shooting.gan", "damaged: not a sprite collection the game can read"},
        {"a font that is no bitmap",
         [](GameHarness& g) {
             // Four readable bytes, so the refusal must come from the bitmap reader and not from
             // the check for an empty file.
             ASSERT_TRUE(g.WriteFile("Data/FONTBLACK.BMP", {'n', 'o', 'p', 'e'}));
         },
         "Data/FONTBLACK.BMP", "damaged: not a bitmap the game can read"},
        {"a font missing", [](GameHarness& g) { fs::remove(g.Path("Data/FONT.BMP")); },
         "Data/FONT.BMP", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        // Written before arrange and Boot, so that the saved game is in place during the failing
        // start.
        ASSERT_TRUE(game.WriteFile(GameHarness::Player("Continue.dat"), savedGame));
        c.arrange(game);
        EXPECT_FALSE(game.Boot());
        EXPECT_EQ(game.Finish(), 1);
        EXPECT_FALSE(platform::headless::WindowExists());
        EXPECT_EQ(platform::headless::FatalErrors(),
                  std::vector<std::string>{"cannot read the game's content in " + Bare(game) +
                                           ": " + c.file + ": " + c.why});
        // Read after Finish, so the check covers the shutdown as well as the refused start.
        EXPECT_EQ(game.ReadFile(GameHarness::Player("Continue.dat")), savedGame);
    }
}

// Sounds that do not load are said once each in the log, and a machine
// without a usable sound device is said once on stderr and in the log; the
// game plays on, silent.
TEST(StartWithoutSound, SaysWhatIsSilentAndPlaysOn) {
    if (!GameHarness::BuiltDataExists()) {
        GTEST_SKIP() << "the game's Data is not built";
    }
    GameHarness game;
    fs::remove(game.Path("Data/Clear.wav"));
    // A bare "RIFF" tag is the beginning of a wave file with nothing after it. It must be reported
    // in the same words as the missing sound above.
    ASSERT_TRUE(game.WriteFile("Data/Recive.wav", {'R', 'I', 'F', 'F'}));
    // Has to be set before Boot, because the sound device is tried during the start.
    platform::headless::SetAudioProblem("Couldn't open audio device: No such device");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(game.Boot());
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string silent =
        "No sound: Couldn't open audio device: No such device; the game plays silent";
    // Full equality shows that stderr gets the device line and nothing about the two sounds, which
    // are looked for in the log below.
    EXPECT_EQ(errors, "zarnoth: " + silent + "\n");
    EXPECT_EQ(game.RunFrames(2), 2);
    const std::vector<std::string> log = game.LogMessages();
    // The log names the sounds with a backslash, though the test reached the same files with a
    // slash.
    const std::vector<std::string> expected = {
        "Could not load the sound Data\\Clear.wav (missing, or not a wave file the game plays): "
        "it stays silent",
        "Could not load the sound Data\\Recive.wav (missing, or not a wave file the game plays): "
        "it stays silent",
        silent,
    };
    for (const std::string& line : expected) {
        // Counting, not searching, makes a repeated line fail. The order of the lines and other
        // messages in the log are left open.
        EXPECT_EQ(std::count(log.begin(), log.end(), line), 1) << line;
    }
}

// The order under test is --data, then the program's own folder, then the installed folders as
// listed.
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
             // Both places now hold complete content, so a wrong order would still boot. The
             // comparison of the folder after Boot is what tells them apart.
             CopyBuiltData(g.Path("prefix/share/zarnoth"));
             platform::headless::SetInstalledDataFolders({g.Path("prefix/share/zarnoth")});
         },
         ""},
        {"the installed game",
         [](GameHarness& g) {
             fs::remove_all(g.Path("Data"));
             CopyBuiltData(g.Path("prefix/share/zarnoth"));
             // The first folder in the list does not exist, so the search has to pass over it and
             // take the second.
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
        // The reported folder is the one that contains Data, not Data itself: for the second case
        // it ends in "prefix/share/zarnoth".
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
    // The test creates no part of this path, so finding Log inside it later proves that the start
    // made the whole chain of folders.
    const std::string home = game.Path("home/.local/share/zarnoth");
    platform::headless::SetDefaultUserFolder(home);
    // An empty userFolder is what makes the start turn to the default set above.
    game.Launch().userFolder.clear();
    ASSERT_TRUE(game.Boot());
    EXPECT_EQ(platform::GetFolders().user, home);
    EXPECT_TRUE(fs::is_directory(home + "/Log"));
    // Both harnesses live until the test ends and share the platform's state, so the first game is
    // finished before the second one starts.
    game.Finish();

    // With no home at all the player's files stay beside the program.
    GameHarness homeless;
    homeless.Launch().userFolder.clear();
    ASSERT_TRUE(homeless.Boot());
    // No default folder was set for this harness, so the result also depends on the earlier one
    // not carrying over.
    EXPECT_EQ(platform::GetFolders().user, Bare(homeless));
}

// Boots once per screen choice and reads back the window options the start asked for. The scale
// must arrive unchanged, 0 included, and Default must ask for no fullscreen.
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
    // The empty name is the control case: no flag file is written and doubling must stay off.
    for (const std::string flag : {"", "Double.zoq", "user/Double.zoq"}) {
        SCOPED_TRACE(flag);
        GameHarness game;
        if (!flag.empty()) {
            // The file is written empty, as its presence is the flag and not its content.
            ASSERT_TRUE(game.WriteFile(flag, {}));
        }
        ASSERT_TRUE(game.Boot());
        EXPECT_EQ(game.TheProgram().App()->PixelDoubling(), !flag.empty());
    }
}

}  // namespace
