// Fuzz target for the command line: the bytes, cut at each zero byte into
// arguments, must be read as a choice or refused with a message; a choice
// never holds a scale out of range, and a refusal always says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"zarnoth"};
    std::string arg;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg.push_back(static_cast<char>(data[i]));
        }
    }
    args.push_back(arg);
    std::vector<const char*> argv;
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
    }
    const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    const int scale = line.options.scale;
    if (scale < 0 || scale > kLargestScale) {
        std::abort();
    }
    if ((line.action == CommandLine::Action::Wrong) == line.error.empty()) {
        std::abort();
    }
    return 0;
}
