// The headless clock, calendar, program path and folders, and the fatal
// errors the game showed. The clock only moves when
// a test calls AdvanceClock; the local time runs with it from the moment it
// was set, so a long virtual run crosses midnight as a real one would.
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessInternal.h"
#include "platform/posix/PosixInternal.h"

namespace platform {

namespace {

// Where a fresh machine's program lives: a folder that does not exist, so
// nothing is read or written until a test names a scratch folder.
constexpr const char* kDefaultModulePath = "/nonexistent/zarnoth";

LocalTime FreshLocalTime() {
    LocalTime time;
    time.year = 2026;
    time.month = 12;
    time.day = 18;
    time.hour = 12;
    return time;
}

// Both the platform functions and the test controls work on this one record. The local time is not
// advanced itself: it stays as it was set, and GetLocalTime adds the ticks that have passed since
// localTimeSetAt.
struct SystemState {
    uint32_t ticks = 0;
    LocalTime localTime = FreshLocalTime();
    uint32_t localTimeSetAt = 0;  // ticks when localTime was set
    std::string modulePath = kDefaultModulePath;
    std::vector<std::string> installedDataFolders;
    std::string defaultUserFolder;
    std::vector<std::string> fatalErrors;
};

SystemState& State() {
    static SystemState state;
    return state;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so a leap day falls at the end of its year and January and
    // February belong to the year before. For 2026-12-18: era 5, yoe 26, doy 275 + 17 = 292, doe
    // 9788, result 20805.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so the offset makes negative years round down: year -1
    // belongs to era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, LocalTime* time) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: doe 146096 gives 145999 / 365 = 399, where without it the year would come out as 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Undoes the month formula of DaysFromCivil, with March as 0: doy 292 gives mp 9, then day 292
    // - 275 + 1 = 18 and month 12.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    time->year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    time->month = static_cast<int>(m);
    time->day = static_cast<int>(d);
}

}  // namespace

uint32_t GetTickCount() {
    return State().ticks;
}

LocalTime GetLocalTime() {
    const SystemState& state = State();
    const LocalTime& base = state.localTime;
    // The unsigned difference stays right when ticks wraps past 2^32 between setting and reading.
    // Part seconds are dropped.
    const int64_t elapsed = static_cast<uint32_t>(state.ticks - state.localTimeSetAt) / 1000;
    // Counting everything in seconds carries over days, months and years: noon on 2026-12-18 plus
    // 43200 s is day 20806, second 0, which is midnight on the 19th.
    const int64_t seconds = DaysFromCivil(base.year, base.month, base.day) * 86400 +
                            int64_t{base.hour} * 3600 + int64_t{base.minute} * 60 + base.second +
                            elapsed;
    int64_t days = seconds / 86400;
    int64_t secondOfDay = seconds % 86400;
    // Before 1970 the remainder is negative: -1 s becomes second 86399 of day -1.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    LocalTime now;
    CivilFromDays(days, &now);
    now.hour = static_cast<int>(secondOfDay / 3600);
    now.minute = static_cast<int>(secondOfDay / 60 % 60);
    now.second = static_cast<int>(secondOfDay % 60);
    return now;
}

std::string ModuleFileName() {
    // Works on a copy, so the stored path keeps its native slashes while the caller gets
    // backslashes.
    std::string path = State().modulePath;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

std::vector<std::string> InstalledDataFolders() {
    return State().installedDataFolders;
}

std::string DefaultUserFolder() {
    return State().defaultUserFolder;
}

void ShowFatalError(const std::string& text) {
    State().fatalErrors.push_back(text);
}

}  // namespace platform

namespace platform::headless {

void ResetSystem() {
    SystemState& state = State();
    state.ticks = 0;
    state.localTime = FreshLocalTime();
    // Must go back to 0 together with ticks, or the unsigned difference in GetLocalTime would put
    // the fresh clock weeks ahead.
    state.localTimeSetAt = 0;
    state.modulePath = kDefaultModulePath;
    state.installedDataFolders.clear();
    state.defaultUserFolder.clear();
    state.fatalErrors.clear();
    SetFolders(Folders(), nullptr, 0);
    posix::ClearFileFaults();
    SetAudioProblem(std::string());
}

void SetInstalledDataFolders(const std::vector<std::string>& folders) {
    State().installedDataFolders = folders;
}

void SetDefaultUserFolder(const std::string& folder) {
    State().defaultUserFolder = folder;
}

void RefuseWrites(const std::string& path, int error) {
    if (!path.empty()) {
        posix::RefuseWrites(path, error);
    }
}

void SetFileFault(const std::string& nativePath, FileFault fault) {
    switch (fault) {
        case FileFault::None:
            posix::FailReads(nativePath, 0, 0);
            break;
        case FileFault::OpenDenied:
            posix::FailReads(nativePath, EACCES, 0);
            break;
        case FileFault::ReadFails:
            posix::FailReads(nativePath, 0, EIO);
            break;
    }
}

// Refers to the live list: later errors appear in it and a reset empties it, so copy it to keep
// it.
const std::vector<std::string>& FatalErrors() {
    return State().fatalErrors;
}

void SetModuleFileName(const std::string& nativePath) {
    State().modulePath = nativePath;
}

void AdvanceClock(uint32_t ms) {
    // The whole step is added before the audio plays, so code that reads GetTickCount during
    // AudioAdvance already sees the time at the end of the step.
    State().ticks += ms;
    AudioAdvance(ms);
}

void SetLocalTime(const LocalTime& time) {
    SystemState& state = State();
    state.localTime = time;
    // Anchors the new time to the current tick; the tick count itself does not change.
    state.localTimeSetAt = state.ticks;
}

}  // namespace platform::headless
