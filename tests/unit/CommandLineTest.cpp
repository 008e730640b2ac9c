// The command line: each option in its spellings, what ends the options,
// the mistakes with their messages, and what the program prints and
// returns for --help, --version and a wrong line.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"

namespace {

using Action = CommandLine::Action;
using Screen = LaunchOptions::Screen;

// Feeds argument lists to the option parser from tables and compares the action, the options and
// the error text that come back. Parse puts a program name in front, since argv[0] is not an
// option, and its vector is gone once it returns, so the result has to stand without it. The last
// test runs GameMain itself with both output streams captured, which ties a parsed line to what
// the user sees and to the exit code.
CommandLine Parse(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{"zarnoth"};
    argv.insert(argv.end(), args.begin(), args.end());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Where options meet, the later screen option wins, while help or version ends the reading:
// "--version --bogus" gives Version with no complaint, and "-hV" gives Help. A value is taken as
// it comes: "--user --help" makes "--help" the folder, and "--user=/home/me/z=1" is split at the
// first equals sign.
TEST(CommandLine, EachOptionInEachSpelling) {
    struct Case {
        // The list does not own its words: the array behind it lives as long as the local table it
        // initialises, so a Case copied out of this scope would dangle.
        std::initializer_list<const char*> args;
        Action action;
        Screen screen;
        // 0 means that no --scale was given; it cannot clash with a real choice, as 1 is the
        // lowest one accepted.
        int scale;
        const char* data;
        const char* user;
    };
    const Case cases[] = {
        {{}, Action::Run, Screen::Default, 0, "", ""},
        {{"--help"}, Action::Help, Screen::Default, 0, "", ""},
        {{"-h"}, Action::Help, Screen::Default, 0, "", ""},
        {{"--version"}, Action::Version, Screen::Default, 0, "", ""},
        {{"-V"}, Action::Version, Screen::Default, 0, "", ""},
        {{"--vers"}, Action::Version, Screen::Default, 0, "", ""},
        {{"--fullscreen"}, Action::Run, Screen::Fullscreen, 0, "", ""},
        {{"--window"}, Action::Run, Screen::Window, 0, "", ""},
        {{"--fullscreen", "--window"}, Action::Run, Screen::Window, 0, "", ""},
        {{"--scale", "3"}, Action::Run, Screen::Default, 3, "", ""},
        {{"--scale=8"}, Action::Run, Screen::Default, 8, "", ""},
        {{"--sc=1"}, Action::Run, Screen::Default, 1, "", ""},
        {{"--data", "/opt/z"}, Action::Run, Screen::Default, 0, "/opt/z", ""},
        {{"--data=rel/dir"}, Action::Run, Screen::Default, 0, "rel/dir", ""},
        {{"--user", "--help"}, Action::Run, Screen::Default, 0, "", "--help"},
        {{"--user=/home/me/z=1"}, Action::Run, Screen::Default, 0, "", "/home/me/z=1"},
        {{"--window", "--"}, Action::Run, Screen::Window, 0, "", ""},
        {{"-hV"}, Action::Help, Screen::Default, 0, "", ""},
        {{"--version", "--bogus"}, Action::Version, Screen::Default, 0, "", ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* arg : c.args) {
            shown += std::string(arg) + " ";
        }
        SCOPED_TRACE(shown);
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, c.action) << line.error;
        EXPECT_EQ(line.options.screen, c.screen);
        EXPECT_EQ(line.options.scale, c.scale);
        EXPECT_EQ(line.options.dataFolder, c.data);
        EXPECT_EQ(line.options.userFolder, c.user);
    }
}

// --replay alone leaves verify off. --headless and --verify are accepted as a pair beside it, and
// MistakesAreNamed holds the refused combinations.
TEST(CommandLine, AReplayToWatchOrToVerify) {
    const CommandLine watch = Parse({"--replay", "replays/last.zrp"});
    EXPECT_EQ(watch.action, Action::Run) << watch.error;
    EXPECT_EQ(watch.options.replayFile, "replays/last.zrp");
    EXPECT_FALSE(watch.options.verify);
    const CommandLine verify = Parse({"--replay=x.zrp", "--headless", "--verify", "--user", "u"});
    EXPECT_EQ(verify.action, Action::Run) << verify.error;
    EXPECT_EQ(verify.options.replayFile, "x.zrp");
    EXPECT_TRUE(verify.options.headless);
    EXPECT_TRUE(verify.options.verify);
}

// The whole message is compared. The scale rows stand just outside the range, at 0 and 9, and
// refuse text that a lenient number reader would let through, such as "2x" and "+2". After "--" a
// word is no longer an option, so "--help" is an unexpected argument there; in "--bogus --help"
// the mistake comes first and is the one reported.
TEST(CommandLine, MistakesAreNamed) {
    struct Case {
        std::initializer_list<const char*> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"-x"}, "invalid option -- 'x'"},
        {{"--scale"}, "option '--scale' requires an argument"},
        {{"--scale", "9"}, "--scale takes a whole number from 1 to 8, not '9'"},
        {{"--scale=0"}, "--scale takes a whole number from 1 to 8, not '0'"},
        {{"--scale=2x"}, "--scale takes a whole number from 1 to 8, not '2x'"},
        {{"--scale=+2"}, "--scale takes a whole number from 1 to 8, not '+2'"},
        {{"--scale="}, "--scale takes a whole number from 1 to 8, not ''"},
        {{"--data="}, "--data takes a folder, not an empty name"},
        {{"--window=yes"}, "option '--window' doesn't allow an argument"},
        {{"Double.zoq"}, "unexpected argument 'Double.zoq'"},
        {{"--", "--help"}, "unexpected argument '--help'"},
        {{"--bogus", "--help"}, "unrecognized option '--bogus'"},
        {{"--replay="}, "--replay takes a replay file, not an empty name"},
        {{"--headless", "--verify"}, "--headless and --verify go with --replay FILE"},
        {{"--replay", "a.zrp", "--verify"},
         "a replay is verified without a window: give --headless --verify together"},
        {{"--replay", "a.zrp", "--headless"},
         "a replay is verified without a window: give --headless --verify together"},
    };
    for (const Case& c : cases) {
        const CommandLine line = Parse(c.args);
        EXPECT_EQ(line.action, Action::Wrong) << c.error;
        EXPECT_EQ(line.error, c.error);
    }
}

// GameMain on lines that end before the game starts: what goes where and
// the exit code.
TEST(CommandLine, TheProgramPrintsHelpVersionAndMistakes) {
    struct Case {
        std::initializer_list<const char*> args;
        int exitCode;
        const char* outStarts;  // stdout begins with it
        const char* errStarts;  // stderr begins with it
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: zarnoth [OPTION]...\n", ""},
        {{"-V"}, 0, "zarnoth 1.0.0\n", ""},
        {{"--scale", "12"},
         2,
         "",
         "zarnoth: --scale takes a whole number from 1 to 8, not '12'\nUsage: zarnoth"},
        {{"--frobnicate"}, 2, "", "zarnoth: unrecognized option '--frobnicate'\nUsage: zarnoth"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"zarnoth"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Both captures start before GameMain and are collected before the next row, since
        // GoogleTest allows one capture per stream at a time. Collecting them before the checks
        // also lets failure messages reach the real output.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = GameMain(static_cast<int>(argv.size()), argv.data());
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        // argv[1] exists because each row has at least one argument.
        SCOPED_TRACE(argv[1]);
        EXPECT_EQ(code, c.exitCode);
        // substr cuts the output to the length of the expected start, and a shorter output just
        // compares unequal. An empty expected start matches whatever was printed, so the emptiness
        // checks below settle the silent stream.
        EXPECT_EQ(out.substr(0, std::string(c.outStarts).size()), c.outStarts);
        EXPECT_EQ(err.substr(0, std::string(c.errStarts).size()), c.errStarts);
        if (c.exitCode == 0) {
            EXPECT_TRUE(err.empty());
        } else {
            EXPECT_TRUE(out.empty());
        }
    }
    // The help names every option.
    for (const char* option :
         {"--help", "--version", "--fullscreen", "--window", "--scale", "--data", "--user"}) {
        EXPECT_NE(UsageText().find(option), std::string::npos) << option;
    }
}

}  // namespace
