// The clock, the calendar, the program's place in the page's file system,
// the folders of the content and of the player, and the fatal error.
//
// The program is /zarnoth/zarnoth with the packed content in /zarnoth/Data;
// the player's files are in /user/zarnoth; the page keeps /user in IndexedDB.
#include <emscripten.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/web/WebBackend.h"

EM_JS(void, zarnoth_fatal, (const char* text), { Module.zarnothFatal(UTF8ToString(text)); });
EM_JS(int, zarnoth_fixed_step, (), { return Module.zarnothFixed ? 1 : 0; });

namespace platform {
namespace {

struct Clock {
    bool fixedKnown = false;
    bool fixed = false;
    uint32_t fixedMs = 0;
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

}  // namespace

namespace web {

bool FixedStep() {
    Clock& clock = TheClock();
    if (!clock.fixedKnown) {
        clock.fixedKnown = true;
        clock.fixed = zarnoth_fixed_step() != 0;
    }
    return clock.fixed;
}

void AdvanceFixedClock(uint32_t ms) {
    TheClock().fixedMs += ms;
}

}  // namespace web

// Milliseconds of the page's clock (performance.now(), from the page's
// start), wrapping at 2^32 as the game expects; in the test mode the
// stepped clock, which starts at 0 as the headless machine's.
uint32_t GetTickCount() {
    if (web::FixedStep()) {
        return TheClock().fixedMs;
    }
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

LocalTime GetLocalTime() {
    LocalTime result;
    const std::time_t now = std::time(nullptr);
    std::tm parts;
    if (localtime_r(&now, &parts) == nullptr) {
        return result;
    }
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    return result;
}

std::string ModuleFileName() {
    return "\\zarnoth\\zarnoth";
}

std::vector<std::string> InstalledDataFolders() {
    return {};
}

// Inside the folder the page keeps, so the game makes it (with Log/) on
// the player's first visit as on a first start anywhere.
std::string DefaultUserFolder() {
    return "/user/zarnoth";
}

void ShowFatalError(const std::string& text) {
    std::fprintf(stderr, "zarnoth: %s\n", text.c_str());
    zarnoth_fatal(text.c_str());
}

}  // namespace platform
