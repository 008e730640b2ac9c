// The clock, the calendar and the program's own path.
#include <SDL.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace platform {

// SDL counts milliseconds from its first use in 32 bits, so the count
// wraps after about 49 days, as the game expects of this clock.
uint32_t GetTickCount() {
    return SDL_GetTicks();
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

// The running program as /proc names it, "/" written as "\"; empty when
// the kernel will not say.
std::string ModuleFileName() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return std::string();
        }
        if (static_cast<size_t>(length) < buffer.size()) {
            std::string path(buffer.data(), static_cast<size_t>(length));
            for (char& c : path) {
                if (c == '/') {
                    c = '\\';
                }
            }
            return path;
        }
        buffer.resize(buffer.size() * 2);  // the name may have been cut short
    }
}

}  // namespace platform
