// Scratch folders named by process, and the sweep of those whose process
// has ended.
#include "kit/Scratch.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace kit {

namespace {

// True when `name` is prefix + the id of a process that no longer exists.
bool LeftByEndedProcess(const std::string& name, const std::string& prefix) {
    // The nine-digit limit keeps the sum below at 999999999 or less, which fits even a 32-bit
    // long. A name that is just the prefix has no id and is refused.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.size() - prefix.size() > 9) {
        return false;
    }
    long pid = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        // With the prefix "zarnoth_a_", the folder "zarnoth_a_b_12" stops here at 'b', so a longer
        // scratch name is not swept along.
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
        pid = pid * 10 + (name[i] - '0');
    }
    // Signal 0 delivers nothing and only tests whether the process exists. ESRCH alone counts as
    // ended: EPERM means a live process of another user. An id of 0 would address the caller's own
    // process group.
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
           errno == ESRCH;
}

void SweepEnded(const fs::path& base, const std::string& prefix) {
    std::error_code error;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(base, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        if (LeftByEndedProcess(it->path().filename().string(), prefix)) {
            stale.push_back(it->path());
        }
    }
    // Removal waits until the listing is done, since deleting entries during the iteration could
    // disturb it. A failed removal is passed over.
    for (const fs::path& path : stale) {
        fs::remove_all(path, error);
    }
}

}  // namespace

// Works byte by byte, so a two-byte UTF-8 letter becomes "__", and "a/b" and "a.b" both give
// "a_b".
std::string PlainName(std::string name) {
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) {
            c = '_';
        }
    }
    return name;
}

bool MakeScratchFolder(const ScratchSpec& spec, fs::path* folder, std::string* error) {
    std::error_code code;
    fs::path base = spec.base;
    if (base.empty()) {
        base = fs::temp_directory_path(code);
        if (code) {
            base = "/tmp";
            code.clear();
        }
    }
    const std::string prefix = "zarnoth_" + PlainName(spec.name) + "_";
    if (spec.sweepEnded) {
        SweepEnded(base, prefix);
    }
    const fs::path made = base / (prefix + std::to_string(::getpid()));
    fs::remove_all(made, code);
    code.clear();
    fs::create_directories(made, code);
    if (code || !fs::is_directory(made)) {
        *error = "cannot create " + made.string() + ": " + code.message();
        return false;
    }
    *folder = made;
    return true;
}

bool ScratchFolder::Make(const ScratchSpec& spec) {
    // Comes first because it also resets `kept`: a kept folder is let go of, not deleted, and the
    // new one starts unkept.
    Remove();
    error.clear();
    fs::path made;
    if (!MakeScratchFolder(spec, &made, &error)) {
        return false;
    }
    path = made;
    return true;
}

void ScratchFolder::Remove() {
    if (!path.empty() && !kept) {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    path.clear();
    kept = false;
}

std::string GameNotation(std::string native) {
    for (char& c : native) {
        if (c == '/') {
            c = '\\';
        }
    }
    return native;
}

}  // namespace kit
