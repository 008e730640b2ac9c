// The clock, the calendar, the program's own path, the folders of an
// install and of the user, and the fatal-error message.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/PosixInternal.h"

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

// The build says where it installs the content: as a path from the
// program's folder (so a moved install still finds its own) and as the
// absolute folder it was configured for.
std::vector<std::string> InstalledDataFolders() {
    std::vector<std::string> folders;
#ifdef ZARNOTH_DATA_FROM_PROGRAM
    std::string program = ModuleFileName();
    const size_t slash = program.rfind('\\');
    if (slash != std::string::npos) {
        program.resize(slash);
        for (char& c : program) {
            if (c == '\\') {
                c = '/';
            }
        }
        folders.push_back(AbsolutePath(program + "/" + ZARNOTH_DATA_FROM_PROGRAM));
    }
#endif
#ifdef ZARNOTH_INSTALLED_DATA
    const std::string configured = AbsolutePath(ZARNOTH_INSTALLED_DATA);
    if (folders.empty() || folders.front() != configured) {
        folders.push_back(configured);
    }
#endif
    return folders;
}

std::string DefaultUserFolder() {
    return posix::UserDataHome("zarnoth");
}

// The box needs no video subsystem; without a display it fails at once and
// stderr is all there is.
void ShowFatalError(const std::string& text) {
    std::fprintf(stderr, "zarnoth: %s\n", text.c_str());
    std::fflush(stderr);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zarnoth cannot start", text.c_str(), nullptr);
}

}  // namespace platform
