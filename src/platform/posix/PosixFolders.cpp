// The program's, the data and the user folder, and where a game path leads
// between them; folder helpers, the user's data home and the thread's last
// file error.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/PosixInternal.h"

namespace platform {
namespace {

// One row of the table SetFolders installs. PlacesOf splits a name into lower-case parts and walks
// the rows in order, and the first row that Matches decides where the name is read from. A name no
// row matches is read from the data folder, the same as the default place here.
struct Rule {
    std::vector<std::string> parts;  // lower case; a last "*" matches the rest
    ReadPlace place = ReadData;
};

// Read by the file functions on any thread, written by SetFolders on the
// game thread.
struct FolderState {
    // Guards every field but anyFault, which is atomic. The mutex is not recursive, so code
    // holding it must not call another function that takes it, such as WriteRefused or GetFolders.
    std::mutex lock;
    Folders folders;
    std::vector<Rule> rules;
    // Paths refused to writes, each with its errno.
    std::vector<std::pair<std::string, int>> refused;
    // Native paths whose reads fail, and how.
    struct ReadFault {
        std::string path;
        int openError = 0;
        int readError = 0;
    };
    std::vector<ReadFault> readFaults;
    // Set while any fault is, so that the files of a game that fakes none
    // never wait for the lock.
    std::atomic<bool> anyFault{false};
};

// Built on the first call, which C++ makes safe between threads, so the state does not depend on
// the order in which other files' statics are initialised.
FolderState& State() {
    static FolderState state;
    return state;
}

// One value per thread, so a failure on one thread cannot change the reason another is about to
// read. The functions here do not reset it on success, so it tells something only right after a
// failure.
thread_local int lastFileError = 0;

using posix::IsSeparator;
using posix::SplitPath;

// Both sides must already be in lower case, as parts are compared exactly. A last "*" stands for
// one or more components: {"log", "*"} matches log/a and log/a/b but not log alone. A "*" anywhere
// else is an ordinary part.
bool Matches(const Rule& rule, const std::vector<std::string>& name) {
    const std::vector<std::string>& parts = rule.parts;
    if (!parts.empty() && parts.back() == "*") {
        if (name.size() < parts.size()) {
            return false;
        }
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            if (parts[i] != name[i]) {
                return false;
            }
        }
        return true;
    }
    return parts == name;
}

// The part of a game path below `folder` (native, absolute), or false when
// the path is not inside it.
bool Below(const std::string& gamePath, const std::string& folder, std::string* rest) {
    if (folder.empty() || gamePath.size() <= folder.size()) {
        return false;
    }
    for (size_t i = 0; i < folder.size(); ++i) {
        const char a = gamePath[i];
        const char b = folder[i];
        if (a != b && !(IsSeparator(a) && IsSeparator(b))) {
            return false;
        }
    }
    // The prefix must end at a component boundary: with folder "/g/foo", the path "/g/foobar/x"
    // passes the loop but has 'b' here and is not inside.
    if (!IsSeparator(gamePath[folder.size()])) {
        return false;
    }
    *rest = gamePath.substr(folder.size() + 1);
    return true;
}

// strerror_r comes in two forms: the XSI one fills the buffer and returns
// an int, the GNU one returns the text (maybe its own). Both are handled so
// that the choice of the C library does not matter.
[[maybe_unused]] std::string ErrorText(int, const char* buffer) {
    return buffer;
}

[[maybe_unused]] std::string ErrorText(const char* text, const char*) {
    return text != nullptr ? text : "";
}

// A user folder of its own holds only the player's files, so it is the
// player's own Data folder: "Data\Sound.dat" is its Sound.dat, while
// "Log\..." keeps its folder.
std::string InUserFolder(const std::string& rest) {
    size_t start = 0;
    while (start < rest.size() && IsSeparator(rest[start])) {
        ++start;
    }
    size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) {
        ++end;
    }
    // Needs a separator after the component, so a path that is just "Data" is returned unchanged.
    // Only the first component is dropped; a "data" deeper down stays.
    if (end < rest.size() && posix::SameIgnoringCase(rest.substr(start, end - start), "data")) {
        return rest.substr(end + 1);
    }
    return rest;
}

}  // namespace

namespace posix {

// Works wholly under the lock and returns copies, so the places stay valid if SetFolders runs
// afterwards. Each result still has to be resolved by the caller; no file is looked at here.
std::vector<Place> PlacesOf(const std::string& gamePath, bool write) {
    FolderState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    const Folders& folders = state.folders;
    std::string rest;
    if (!Below(gamePath, folders.program, &rest)) {
        return {Place{gamePath, std::string()}};
    }
    // When the user folder is the program's own, the path keeps its Data component. With program
    // "/g" and user "/u", "/g/Data/Sound.dat" leads to "/u/Sound.dat"; with both "/g" it stays
    // "/g/Data/Sound.dat".
    const Place user{
        folders.user + "/" + (folders.user == folders.program ? rest : InUserFolder(rest)),
        folders.user};
    // Rules steer reads only: a write inside the program's folder goes to the user folder whatever
    // the rules say.
    if (write) {
        return {user};
    }
    const std::vector<std::string> name = SplitPath(rest, true);
    for (const Rule& rule : state.rules) {
        if (!Matches(rule, name)) {
            continue;
        }
        switch (rule.place) {
            case ReadUser:
                return {user};
            case ReadUserThenProgram:
                // The user's copy comes first, so it hides the one shipped with the program;
                // OpenFile goes on to the second place only when the first is missing.
                return {user, Place{folders.program + "/" + rest, std::string()}};
            case ReadData:
                break;
        }
        // The first matching rule is final, so ReadData ends the search here instead of letting a
        // later, broader rule redirect the name.
        break;
    }
    return {Place{folders.data + "/" + rest, std::string()}};
}

void SetFileError(int error) {
    lastFileError = error;
}

std::string UserDataHome(const char* name) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, as if the variable were not set.
    if (dataHome != nullptr && dataHome[0] == '/') {
        return std::string(dataHome) + "/" + name;
    }
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] == '/') {
        home = variable;
    } else {
        passwd entry;
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
            home = found->pw_dir;
        }
    }
    if (home.empty()) {
        return std::string();
    }
    if (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    // A home of "/" becomes empty so that the result starts with one slash, "/.local/share/", and
    // not two.
    return (home == "/" ? std::string() : home) + "/.local/share/" + name;
}

void RefuseWrites(const std::string& path, int error) {
    FolderState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    if (path.empty()) {
        state.refused.clear();
    } else {
        state.refused.emplace_back(path, error);
    }
    // Read faults may still be set after the last refusal is lifted, so the flag is worked out
    // from both lists. FailReads does the same.
    state.anyFault = !state.refused.empty() || !state.readFaults.empty();
}

void FailReads(const std::string& nativePath, int openError, int readError) {
    FolderState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    std::vector<FolderState::ReadFault>& faults = state.readFaults;
    // Dropping the old entry first keeps at most one fault per path, so a new call replaces the
    // earlier one and a call with both errors 0 just removes it.
    for (size_t i = 0; i < faults.size(); ++i) {
        if (faults[i].path == nativePath) {
            faults.erase(faults.begin() + static_cast<long>(i));
            break;
        }
    }
    if (openError != 0 || readError != 0) {
        faults.push_back({nativePath, openError, readError});
    }
    state.anyFault = !state.refused.empty() || !state.readFaults.empty();
}

void ReadFaultOf(const std::string& nativePath, int* openError, int* readError) {
    *openError = 0;
    *readError = 0;
    FolderState& state = State();
    // Read without the lock, so an open racing with FailReads on another thread may not see the
    // new fault yet.
    if (!state.anyFault) {
        return;
    }
    std::lock_guard<std::mutex> hold(state.lock);
    for (const FolderState::ReadFault& fault : state.readFaults) {
        if (fault.path == nativePath) {
            *openError = fault.openError;
            *readError = fault.readError;
            return;
        }
    }
}

void ClearFileFaults() {
    FolderState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.refused.clear();
    state.readFaults.clear();
    state.anyFault = false;
}

bool WriteRefused(const std::string& nativePath) {
    FolderState& state = State();
    if (!state.anyFault) {
        return false;
    }
    std::lock_guard<std::mutex> hold(state.lock);
    // Entries are tried in the order they were added; where several cover the path, the errno of
    // the earliest is reported.
    for (const auto& [path, error] : state.refused) {
        std::string rest;
        if (nativePath == path || Below(nativePath, path, &rest)) {
            lastFileError = error;
            return true;
        }
    }
    return false;
}

}  // namespace posix

std::string LastFileError() {
    if (lastFileError == 0) {
        return std::string();
    }
    char buffer[256] = {};
    // The type strerror_r returns picks the ErrorText overload at compile time.
    return ErrorText(strerror_r(lastFileError, buffer, sizeof buffer), buffer);
}

FileErrorKind LastFileErrorKind() {
    switch (lastFileError) {
        case 0:
            return FileErrorNone;
        // ENOTDIR means that something on the way to the file is not a folder, so the file cannot
        // be there. It counts as missing, which lets OpenFile try the next place.
        case ENOENT:
        case ENOTDIR:
            return FileErrorMissing;
        case EEXIST:
            return FileErrorExists;
        default:
            return FileErrorOther;
    }
}

void SetFolders(const Folders& folders, const FileRule* rules, int ruleCount) {
    std::vector<Rule> kept;
    for (int i = 0; rules != nullptr && i < ruleCount; ++i) {
        if (rules[i].name != nullptr) {
            // Lower-cased to match the names PlacesOf splits. The table is copied, so the caller
            // need not keep it, and its order is kept because the first match wins.
            kept.push_back(Rule{SplitPath(rules[i].name, true), rules[i].place});
        }
    }
    FolderState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.folders = folders;
    // The old rules end up in `kept`, which was declared before the lock guard and so is freed
    // after the lock is released.
    state.rules.swap(kept);
    // Without a program folder nothing can be redirected, so the data and user folders and the
    // rules are dropped too, and each path becomes its own only place.
    if (folders.program.empty()) {
        state.folders = Folders();
        state.rules.clear();
    }
}

Folders GetFolders() {
    FolderState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    return state.folders;
}

// Works on the text alone: the path need not exist and symbolic links are not followed.
// "/a/./b/../c" gives "/a/c".
std::string AbsolutePath(const std::string& nativePath) {
    if (nativePath.empty()) {
        return std::string();
    }
    std::string whole = nativePath;
    if (whole[0] != '/') {
        std::vector<char> buffer(4096);
        // The buffer doubles while the current folder's name does not fit. On any other error, or
        // once the buffer is over 1 MiB, the path comes back as given, still relative.
        while (getcwd(buffer.data(), buffer.size()) == nullptr) {
            if (errno != ERANGE || buffer.size() > (1u << 20)) {
                return nativePath;
            }
            buffer.resize(buffer.size() * 2);
        }
        whole = std::string(buffer.data()) + "/" + whole;
    }
    std::vector<std::string> kept;
    for (const std::string& part : SplitPath(whole, false)) {
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            // A ".." at the root has nothing to remove and is ignored, so "/../a" gives "/a".
            if (!kept.empty()) {
                kept.pop_back();
            }
            continue;
        }
        kept.push_back(part);
    }
    std::string result;
    for (const std::string& part : kept) {
        result += "/" + part;
    }
    return result.empty() ? std::string("/") : result;
}

bool FolderExists(const std::string& nativePath) {
    struct stat info;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return !nativePath.empty() && ::stat(nativePath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeFolders(const std::string& nativePath) {
    if (nativePath.empty()) {
        posix::SetFileError(ENOENT);
        return false;
    }
    std::string path;
    for (const std::string& part : SplitPath(nativePath, false)) {
        // Grows the path one component at a time, parents first: "a/b" makes "a" then "a/b", while
        // "/a/b" makes "/a" then "/a/b".
        path += (path.empty() && nativePath[0] != '/') ? part : "/" + part;
        // Checked before the refusal, so folders that already exist succeed even where writes are
        // refused.
        if (FolderExists(path)) {
            continue;
        }
        if (posix::WriteRefused(path)) {
            return false;
        }
        // EEXIST is let through because another thread or program may have made the folder since
        // the check above. The name may also belong to something that is not a folder, which the
        // check after the loop catches for the last component.
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            posix::SetFileError(errno);
            return false;
        }
    }
    if (!FolderExists(nativePath)) {
        posix::SetFileError(ENOTDIR);
        return false;
    }
    return true;
}

}  // namespace platform
