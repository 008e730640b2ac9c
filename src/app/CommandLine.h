// The program's command line, read the way getopt_long reads one: long
// options as "--name=value" or "--name value" (or any unambiguous start of
// the name), "-h" and "-V" (which may be run together), and "--" to end the
// options. The game takes no other arguments.
#pragma once

#include <string>

// What the person asked for; every field keeps its default when not given.
struct LaunchOptions {
    enum class Screen { Default, Fullscreen, Window };
    Screen screen = Screen::Default;
    int scale = 0;           // 1..8; 0: the largest whole scale that fits
    std::string dataFolder;  // the folder holding Data/; empty: found as usual
    std::string userFolder;  // the player's folder; empty: the usual one
    std::string replayFile;  // a replay to play (a native path); empty: none
    bool headless = false;   // with verify: the replay is played without a window
    bool verify = false;
};

struct CommandLine {
    enum class Action { Run, Help, Version, Wrong };
    Action action = Action::Run;
    LaunchOptions options;
    // Action::Wrong: what was wrong, one line without the program's name.
    std::string error;
};

constexpr int kLargestScale = 8;

// argv[0] is the program's name and is not read; argv may be null when argc
// is 0. The first of --help and --version wins over everything after it,
// as a mistake before it wins over it.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help, ending in a line feed.
std::string UsageText();
// The text of --version, ending in a line feed.
std::string VersionText();
