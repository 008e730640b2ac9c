// Reading the command line, and the texts of --help and --version.
#include "app/CommandLine.h"

#include <cstring>
#include <vector>

#ifndef ZARNOTH_VERSION
// Stands in when the build passes no version, so that VersionText still compiles and gives
// "zarnoth unknown".
#define ZARNOTH_VERSION "unknown"
#endif

namespace {

enum class Option {
    Help,
    Version,
    Fullscreen,
    Window,
    Scale,
    Data,
    User,
    Replay,
    Headless,
    Verify
};

// The name is kept without its leading dashes. takesValue settles both whether the parser takes a
// value for the option and whether "=" after the name is refused.
struct LongOption {
    const char* name;
    Option option;
    bool takesValue;
};

// Any unambiguous beginning of a name is accepted, so a new entry can break abbreviations that
// worked before: "--hel" finds help, while "--he" also fits headless and "--ver" fits both version
// and verify.
const LongOption kLongOptions[] = {
    {"help", Option::Help, false},
    {"version", Option::Version, false},
    {"fullscreen", Option::Fullscreen, false},
    {"window", Option::Window, false},
    {"scale", Option::Scale, true},
    {"data", Option::Data, true},
    {"user", Option::User, true},
    {"replay", Option::Replay, true},
    {"headless", Option::Headless, false},
    {"verify", Option::Verify, false},
};

// The option whose name is `name` or starts with it when only one does.
// Null with *error set otherwise.
const LongOption* FindLong(const std::string& name, std::string* error) {
    const LongOption* found = nullptr;
    int starts = 0;
    for (const LongOption& option : kLongOptions) {
        // A full match returns at once, so a name that is also the beginning of a longer one would
        // not count as ambiguous.
        if (name == option.name) {
            return &option;
        }
        // An empty name, as in "--=x", would match each entry, since comparing zero characters
        // gives equality. The test makes it unrecognized instead of ambiguous.
        if (!name.empty() && std::strncmp(option.name, name.c_str(), name.size()) == 0) {
            found = &option;
            ++starts;
        }
    }
    if (starts == 1) {
        return found;
    }
    *error = (starts == 0 ? "unrecognized option '--" : "ambiguous option '--") + name + "'";
    return nullptr;
}

// A whole number 1..kLargestScale written in decimal digits only.
bool ReadScale(const std::string& text, int* scale) {
    // Two digits at most keep the value at 99 or below, so the sum cannot overflow. "08" gives 8,
    // but "008" is refused.
    if (text.empty() || text.size() > 2) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    // The caller's scale is written only after this check, so a refused value leaves it as it was.
    if (value < 1 || value > kLargestScale) {
        return false;
    }
    *scale = value;
    return true;
}

// Applies one option; false with *error when its value will not do.
bool Apply(Option option, const std::string& value, CommandLine* line) {
    LaunchOptions& options = line->options;
    switch (option) {
        case Option::Help:
            line->action = CommandLine::Action::Help;
            return true;
        case Option::Version:
            line->action = CommandLine::Action::Version;
            return true;
        case Option::Fullscreen:
            // Shares one field with --window, so the later of the two on the command line wins.
            options.screen = LaunchOptions::Screen::Fullscreen;
            return true;
        case Option::Window:
            options.screen = LaunchOptions::Screen::Window;
            return true;
        case Option::Scale:
            if (!ReadScale(value, &options.scale)) {
                line->error = "--scale takes a whole number from 1 to " +
                              std::to_string(kLargestScale) + ", not '" + value + "'";
                return false;
            }
            return true;
        case Option::Data:
        case Option::User:
            // Reached with an empty value by "--data=" or by an empty argument after the option.
            if (value.empty()) {
                line->error = std::string("--") + (option == Option::Data ? "data" : "user") +
                              " takes a folder, not an empty name";
                return false;
            }
            (option == Option::Data ? options.dataFolder : options.userFolder) = value;
            return true;
        case Option::Replay:
            if (value.empty()) {
                line->error = "--replay takes a replay file, not an empty name";
                return false;
            }
            options.replayFile = value;
            return true;
        case Option::Headless:
            options.headless = true;
            return true;
        case Option::Verify:
            options.verify = true;
            return true;
    }
    // Reached only by a value outside the enumeration. With no default case, compilers can warn
    // when a new option is not handled above.
    return false;
}

// Works on its own copy and changes only the action, so the error set beforehand travels with the
// result.
CommandLine Wrong(CommandLine line) {
    line.action = CommandLine::Action::Wrong;
    return line;
}

}  // namespace

// Arguments are taken from left to right, and the first error or the first help or version request
// ends the reading: "--help --bogus" gives help, "--bogus --help" is wrong. Rules that join
// several options wait until the loop is over, so their order does not matter.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    std::vector<std::string> args;
    // Starts at 1 to skip the program name. A null entry becomes an empty string, because building
    // a std::string from a null pointer is undefined.
    for (int i = 1; argv != nullptr && i < argc; ++i) {
        args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // No positional arguments exist, so "--" may only come last; it then still goes
            // through the checks after the loop.
            if (i + 1 < args.size()) {
                line.error = "unexpected argument '" + args[i + 1] + "'";
                return Wrong(line);
            }
            break;
        }
        // Searching backwards from position 0 can match only at the start. This test must precede
        // the short options, which begin with a dash too.
        if (arg.rfind("--", 0) == 0) {
            const size_t equals = arg.find('=');
            // For "--scale=3" the sign is at 7, so the name is the 5 characters from 2, "scale",
            // and the value starts at 8.
            const std::string name =
                arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const LongOption* option = FindLong(name, &line.error);
            if (option == nullptr) {
                return Wrong(line);
            }
            std::string value;
            if (option->takesValue) {
                if (equals != std::string::npos) {
                    value = arg.substr(equals + 1);
                } else if (i + 1 < args.size()) {
                    // The next argument is consumed whatever it looks like: "--data --user" names
                    // a folder "--user".
                    value = args[++i];
                } else {
                    line.error =
                        std::string("option '--") + option->name + "' requires an argument";
                    return Wrong(line);
                }
            } else if (equals != std::string::npos) {
                line.error =
                    std::string("option '--") + option->name + "' doesn't allow an argument";
                return Wrong(line);
            }
            if (!Apply(option->option, value, &line)) {
                return Wrong(line);
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // Letters may be joined, and the first one that asks for help or version ends the
            // group: "-hx" shows help, "-xh" is refused. A lone "-" never gets here and counts as
            // an unexpected argument.
            for (size_t k = 1; k < arg.size(); ++k) {
                if (arg[k] == 'h') {
                    Apply(Option::Help, std::string(), &line);
                } else if (arg[k] == 'V') {
                    Apply(Option::Version, std::string(), &line);
                } else {
                    line.error = std::string("invalid option -- '") + arg[k] + "'";
                    return Wrong(line);
                }
                if (line.action != CommandLine::Action::Run) {
                    break;
                }
            }
        } else {
            line.error = "unexpected argument '" + arg + "'";
            return Wrong(line);
        }
        // Returns before the checks below, so "--headless --help" still shows help.
        if (line.action != CommandLine::Action::Run) {
            return line;
        }
    }
    // Comes before the pairing check, so "--headless" alone is told about the replay file first.
    if ((line.options.headless || line.options.verify) && line.options.replayFile.empty()) {
        line.error = "--headless and --verify go with --replay FILE";
        return Wrong(line);
    }
    // With a replay given, both flags or neither pass; exactly one is refused.
    if (line.options.headless != line.options.verify) {
        line.error = "a replay is verified without a window: give --headless --verify together";
        return Wrong(line);
    }
    return line;
}

// Written by hand, including the range 1 to 8, so it must be kept in step with kLongOptions, the
// short letters and kLargestScale.
std::string UsageText() {
    return "Usage: zarnoth [OPTION]...\n"
           "A vertically scrolling shoot-'em-up.\n"
           "\n"
           "  -h, --help         show this help and end\n"
           "  -V, --version      show the version and end\n"
           "      --fullscreen   start covering the whole screen\n"
           "      --window       start in a window\n"
           "      --scale N      open the window at N times 240 x 320 (1 to 8)\n"
           "      --data DIR     read the game's content from DIR/Data\n"
           "      --user DIR     keep the sound setting, the saved game, the high scores\n"
           "                     and the log in DIR\n"
           "      --replay FILE  play the replay FILE in the window (Start pauses, Right\n"
           "                     runs it fast, the quit menu key leaves)\n"
           "      --headless --verify\n"
           "                     with --replay: play it without a window as fast as it\n"
           "                     goes and say whether it plays as recorded\n"
           "\n"
           "Every game is recorded into the user folder's replays/ (last.zrp, and a copy\n"
           "for each high-score entry).\n"
           "\n"
           "Without --data the content is read from Data beside the program, else from\n"
           "the installed game. Without --user the player's files are kept in\n"
           "$XDG_DATA_HOME/zarnoth (~/.local/share/zarnoth).\n"
           "\n"
           "Exit status: 0 when the game ended normally or handed over to a game already\n"
           "running, 1 when it cannot run, 2 for a wrong command line or a damaged replay,\n"
           "3 when a verified replay leaves its recording.\n";
}

// The macro has to expand to a string literal, quotes included, to be joined here.
std::string VersionText() {
    return std::string("zarnoth ") + ZARNOTH_VERSION + "\n";
}
