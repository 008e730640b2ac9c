// A scratch folder for a fuzz target that needs files: one per process,
// "zarnoth_fuzz_<target>_<pid>" in the system's temporary folder, removed
// when the process exits. A process that ends without running its exit
// handlers (a crash found, an interrupt, a limit hit) leaves its folder
// behind, so the next process of the same target first removes the folders
// of processes that are gone.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fuzzscratch {

inline std::vector<std::filesystem::path>& Folders() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

inline void RemoveFolders() {
    std::error_code ignored;
    for (const std::filesystem::path& folder : Folders()) {
        std::filesystem::remove_all(folder, ignored);
    }
}

// True when `name` is prefix + the id of a process that no longer exists.
inline bool LeftByEndedProcess(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.size() - prefix.size() > 9) {
        return false;
    }
    long pid = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
        pid = pid * 10 + (name[i] - '0');
    }
    return pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
           errno == ESRCH;
}

// Creates this process's folder for `target` (empty) and returns its path.
// Call once per target and keep the path.
inline std::filesystem::path MakeFolder(const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path temp = fs::temp_directory_path(error);
    if (error) {
        temp = "/tmp";
        error.clear();
    }
    const std::string prefix = "zarnoth_fuzz_" + target + "_";
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(temp, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        if (LeftByEndedProcess(it->path().filename().string(), prefix)) {
            stale.push_back(it->path());
        }
    }
    for (const fs::path& path : stale) {
        fs::remove_all(path, error);
    }
    const fs::path folder = temp / (prefix + std::to_string(::getpid()));
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    if (Folders().empty()) {
        std::atexit(&RemoveFolders);
    }
    Folders().push_back(folder);
    return folder;
}

}  // namespace fuzzscratch
