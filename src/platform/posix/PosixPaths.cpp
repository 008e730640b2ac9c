// Game paths on a case-sensitive POSIX file system: "\" or "/" separate the
// components, and each component is looked up without regard to ASCII case,
// so "DATA\FONT.BMP" and "Data\Shooting.gan" find the same folder.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/PosixInternal.h"

namespace platform {
namespace posix {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool SameIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == 0 || LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return b[i] == 0;
}

std::vector<std::string> SplitPath(const std::string& path, bool lower) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (IsSeparator(c)) {
            if (!part.empty()) {
                parts.push_back(part);
                part.clear();
            }
        } else {
            part.push_back(lower ? LowerAscii(c) : c);
        }
    }
    if (!part.empty()) {
        parts.push_back(part);
    }
    return parts;
}

}  // namespace posix

namespace {

using posix::IsSeparator;
using posix::SameIgnoringCase;

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Joins a folder prefix ("" for the current folder, "/" for the root, or a
// path) with one component.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    if (folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

// Finds the entry of `folder` that is `name` up to ASCII case. An exact
// match wins; among several other matches the smallest name (byte order) is
// taken so the choice does not depend on the directory's order. False when
// nothing matches.
bool MatchEntry(const std::string& folder, const std::string& name, std::string* found) {
    if (Exists(Join(folder, name))) {
        *found = name;
        return true;
    }
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    bool any = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (SameIgnoringCase(name, entry->d_name) && (!any || *found > entry->d_name)) {
            *found = entry->d_name;
            any = true;
        }
    }
    ::closedir(dir);
    return any;
}

}  // namespace

bool ResolvePath(const std::string& gamePath, bool forCreate, std::string* nativePath) {
    if (nativePath == nullptr || gamePath.empty()) {
        return false;
    }
    const std::vector<std::string> parts = posix::SplitPath(gamePath, false);
    const bool endsWithSeparator = IsSeparator(gamePath.back());
    // A file to create needs a name, not a folder.
    if (forCreate && (parts.empty() || endsWithSeparator)) {
        return false;
    }

    std::string native = IsSeparator(gamePath[0]) ? "/" : "";
    bool matching = true;  // false once a component is missing
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& name = parts[i];
        const bool last = i + 1 == parts.size();
        std::string found = name;
        if (matching && name != "." && name != "..") {
            matching = MatchEntry(native, name, &found);
        }
        native = Join(native, matching ? found : name);
        if (forCreate && !last && (!matching || !IsFolder(native))) {
            return false;
        }
    }
    *nativePath = native;
    return true;
}

std::string WritePathOf(const std::string& gamePath) {
    const std::vector<posix::Place> places = posix::PlacesOf(gamePath, true);
    std::string native;
    if (places.empty() || !ResolvePath(places.front().gamePath, false, &native)) {
        return gamePath;
    }
    return native;
}

bool DeleteFile(const std::string& gamePath) {
    bool deleted = false;
    for (const posix::Place& place : posix::PlacesOf(gamePath, true)) {
        std::string native;
        if (!ResolvePath(place.gamePath, false, &native)) {
            posix::SetFileError(ENOENT);
        } else if (!posix::WriteRefused(native)) {
            if (::unlink(native.c_str()) == 0) {
                deleted = true;
            } else {
                posix::SetFileError(errno);
            }
        }
    }
    return deleted;
}

}  // namespace platform
