// Open files on POSIX: buffered reads and appends, replacements that never
// leave a file half-written (a hidden temporary in the same folder, flushed
// to the disk and renamed over the target, then the folder synced),
// renames that never replace a file, the clearing of the temporaries that
// dead processes left, and the read faults tests fake (PosixInternal.h).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/PosixInternal.h"

namespace platform {

struct FileImpl {
    std::FILE* handle = nullptr;  // owned
    FileMode mode = FileRead;
    // FileReplace only: the temporary being written and the file it replaces.
    std::string tempPath;
    std::string targetPath;
    bool failed = false;      // a write came up short
    bool readFailed = false;  // FileRead: a read stopped on an error
    int fakedReadError = 0;   // FileRead: a fault every read fails with (tests)
};

namespace {

// Distinguishes temporaries opened by one process at the same time.
std::atomic<unsigned> tempCounter{0};

// When this process started, as near as static initialisation tells it: a
// temporary changed before then belongs to a process that is gone.
const timespec processStart = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

// Takes decimal digits off the end of `name` (before `end`); the number, or
// -1 when there are none.
long TakeNumberBefore(const std::string& name, size_t* end) {
    size_t start = *end;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') {
        --start;
    }
    if (start == *end || *end - start > 9) {
        return -1;
    }
    const long number = std::stol(name.substr(start, *end - start));
    *end = start;
    return number;
}

// The pid in a name OpenReplacement gives its temporaries,
// ".<name>.<pid>.<n>.tmp", or -1 for any other name.
long TemporaryOwner(const std::string& name) {
    static const std::string kTail = ".tmp";
    if (name.size() < 1 + 1 + 2 + 2 + kTail.size() || name[0] != '.' ||
        name.compare(name.size() - kTail.size(), kTail.size(), kTail) != 0) {
        return -1;
    }
    size_t end = name.size() - kTail.size();
    if (TakeNumberBefore(name, &end) < 0 || end == 0 || name[end - 1] != '.') {
        return -1;
    }
    --end;
    const long pid = TakeNumberBefore(name, &end);
    // What is left is "." + the name + ".", the name not empty.
    if (pid < 0 || end < 3 || name[end - 1] != '.') {
        return -1;
    }
    return pid;
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Splits a native path into its folder (with trailing "/", or empty for the
// current folder) and its last component.
void SplitNative(const std::string& path, std::string* folder, std::string* base) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder->clear();
        *base = path;
    } else {
        *folder = path.substr(0, slash + 1);
        *base = path.substr(slash + 1);
    }
}

// Makes the rename itself durable. Failure here is not reported: the new
// file is already complete under its name.
void SyncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

File Adopt(std::FILE* handle, FileMode mode) {
    if (handle == nullptr) {
        return nullptr;
    }
    FileImpl* file = new (std::nothrow) FileImpl;
    if (file == nullptr) {
        (void)std::fclose(handle);  // nothing was written through it yet
        return nullptr;
    }
    file->handle = handle;
    file->mode = mode;
    return file;
}

// Creates the hidden temporary that will replace the file at `target`.
File OpenReplacement(const std::string& target) {
    std::string folder, base;
    SplitNative(target, &folder, &base);
    if (base.empty()) {
        return nullptr;
    }

    // The new version keeps the old file's permissions; a new file gets the
    // usual ones (0666 less the umask, applied by open).
    struct stat old;
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return nullptr;
    }

    int fd = -1;
    std::string temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once per save
        temp = folder + "." + base + "." + std::to_string(::getpid()) + "." +
               std::to_string(tempCounter.fetch_add(1)) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return nullptr;
        }
    }
    if (fd < 0) {
        return nullptr;
    }
    if (hadOld) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    std::FILE* handle = ::fdopen(fd, "wb");
    if (handle == nullptr) {
        ::close(fd);
        ::unlink(temp.c_str());
        return nullptr;
    }
    File file = Adopt(handle, FileReplace);
    if (file == nullptr) {
        ::unlink(temp.c_str());
        return nullptr;
    }
    file->tempPath = temp;
    file->targetPath = target;
    return file;
}

// Flushes the temporary to the disk and renames it over the target; on any
// failure the target is left alone and the temporary removed.
bool FinishReplacement(FileImpl* file) {
    bool ok = !file->failed;
    // The first failure's reason is the one reported.
    auto fail = [&ok]() {
        if (ok) {
            posix::SetFileError(errno != 0 ? errno : EIO);
        }
        ok = false;
    };
    errno = 0;
    if (std::fflush(file->handle) != 0 || std::ferror(file->handle) != 0) {
        fail();
    }
    if (ok && ::fsync(::fileno(file->handle)) != 0) {
        fail();
    }
    if (std::fclose(file->handle) != 0) {
        fail();
    }
    file->handle = nullptr;

    if (ok && std::rename(file->tempPath.c_str(), file->targetPath.c_str()) != 0) {
        fail();
    }
    if (ok) {
        std::string folder, base;
        SplitNative(file->targetPath, &folder, &base);
        SyncFolder(folder);
    } else {
        ::unlink(file->tempPath.c_str());
    }
    return ok;
}

}  // namespace

namespace {

File OpenPlace(const std::string& gamePath, FileMode mode) {
    std::string native;
    // A missing folder is the usual reason a path cannot be resolved.
    if (!ResolvePath(gamePath, mode != FileRead, &native)) {
        posix::SetFileError(ENOENT);
        return nullptr;
    }
    if (mode != FileRead && posix::WriteRefused(native)) {
        return nullptr;
    }
    File file = nullptr;
    switch (mode) {
        case FileRead: {
            int openError = 0, readError = 0;
            posix::ReadFaultOf(native, &openError, &readError);
            if (openError != 0) {
                posix::SetFileError(openError);
                return nullptr;
            }
            file = Adopt(std::fopen(native.c_str(), "rb"), FileRead);
            if (file != nullptr) {
                file->fakedReadError = readError;
            }
            break;
        }
        case FileReplace:
            file = OpenReplacement(native);
            break;
        case FileAppend:
            file = Adopt(std::fopen(native.c_str(), "a"), FileAppend);
            break;
    }
    if (file == nullptr) {
        posix::SetFileError(errno != 0 ? errno : EIO);
    }
    return file;
}

// The player's folders come back when something removed them while the
// game ran; a folder of its own for a new kind of file needs no set-up.
bool MakeFoldersFor(const posix::Place& place) {
    if (place.userFolder.empty()) {
        return true;
    }
    std::string folder = place.gamePath;
    while (!folder.empty() && folder.back() != '\\' && folder.back() != '/') {
        folder.pop_back();
    }
    for (char& c : folder) {
        c = c == '\\' ? '/' : c;
    }
    std::string native;
    // Matched without regard to case like every component, so an existing
    // "DATA" is used rather than a new "Data" made beside it.
    if (ResolvePath(folder, false, &native) && FolderExists(native)) {
        return true;
    }
    return MakeFolders(folder);
}

// Renames `from` to `to` unless `to` exists; 0, or the errno value.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
#endif
    // A system or file system without the flag (the browser's among them):
    // the check and the rename are two steps then, which only another
    // program racing for the name beats.
    struct stat taken;
    if (::lstat(to.c_str(), &taken) == 0) {
        return EEXIST;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

File OpenFile(const std::string& gamePath, FileMode mode) {
    if (mode != FileRead && mode != FileReplace && mode != FileAppend) {
        return nullptr;
    }
    for (const posix::Place& place : posix::PlacesOf(gamePath, mode != FileRead)) {
        if (mode != FileRead && !MakeFoldersFor(place)) {
            return nullptr;
        }
        errno = 0;
        if (File file = OpenPlace(place.gamePath, mode)) {
            return file;
        }
        // A file that is there but cannot be opened is the one meant: a
        // later place must not make it look missing.
        if (LastFileErrorKind() != FileErrorMissing) {
            return nullptr;
        }
    }
    return nullptr;
}

int ReadFile(File file, void* buffer, int size) {
    if (file == nullptr || file->mode != FileRead || buffer == nullptr || size <= 0) {
        return 0;
    }
    if (file->fakedReadError != 0) {
        file->readFailed = true;
        posix::SetFileError(file->fakedReadError);
        return 0;
    }
    errno = 0;
    const size_t read = std::fread(buffer, 1, static_cast<size_t>(size), file->handle);
    if (read < static_cast<size_t>(size) && std::ferror(file->handle) != 0) {
        file->readFailed = true;
        posix::SetFileError(errno != 0 ? errno : EIO);
    }
    return static_cast<int>(read);
}

bool ReadFailed(File file) {
    return file != nullptr && file->readFailed;
}

bool RenameFile(const std::string& fromGamePath, const std::string& toGamePath) {
    // Both names lead where a write of them would go: a player's file is
    // renamed inside the user folder.
    const std::vector<posix::Place> fromPlaces = posix::PlacesOf(fromGamePath, true);
    const std::vector<posix::Place> toPlaces = posix::PlacesOf(toGamePath, true);
    std::string from, to;
    if (fromPlaces.empty() || toPlaces.empty() ||
        !ResolvePath(fromPlaces.front().gamePath, false, &from) ||
        !ResolvePath(toPlaces.front().gamePath, true, &to)) {
        posix::SetFileError(ENOENT);
        return false;
    }
    if (posix::WriteRefused(from) || posix::WriteRefused(to)) {
        return false;
    }
    const int error = RenameNoReplace(from, to);
    if (error != 0) {
        posix::SetFileError(error);
        return false;
    }
    std::string folder, base;
    SplitNative(to, &folder, &base);
    SyncFolder(folder);
    return true;
}

int RemoveStaleTemporaries(const std::string& nativeFolder) {
    DIR* folder = ::opendir(nativeFolder.c_str());
    if (folder == nullptr) {
        posix::SetFileError(errno != 0 ? errno : EIO);
        return -1;
    }
    const long self = ::getpid();
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        const long owner = TemporaryOwner(name);
        if (owner < 0 || owner == self) {
            continue;
        }
        struct stat info;
        if (::fstatat(::dirfd(folder), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || !Before(info.st_mtim, processStart)) {
            continue;
        }
        std::string path = nativeFolder;
        path += '/';
        path += name;
        if (!posix::WriteRefused(path) && ::unlinkat(::dirfd(folder), name.c_str(), 0) == 0) {
            ++removed;
        }
    }
    ::closedir(folder);
    return removed;
}

int WriteFile(File file, const void* data, int size) {
    if (file == nullptr || file->mode == FileRead || data == nullptr || size <= 0) {
        return 0;
    }
    const size_t written = std::fwrite(data, 1, static_cast<size_t>(size), file->handle);
    if (written != static_cast<size_t>(size)) {
        file->failed = true;
        posix::SetFileError(errno != 0 ? errno : EIO);
    }
    return static_cast<int>(written);
}

bool SeekFile(File file, long offset) {
    if (file == nullptr || file->mode != FileRead) {
        return false;
    }
    return std::fseek(file->handle, offset, SEEK_SET) == 0;
}

bool CloseFile(File file) {
    if (file == nullptr) {
        return true;
    }
    bool ok;
    if (file->mode == FileReplace) {
        ok = FinishReplacement(file);
    } else {
        errno = 0;
        ok = std::fclose(file->handle) == 0 && !file->failed;
        if (!ok && !file->failed) {
            posix::SetFileError(errno != 0 ? errno : EIO);
        }
    }
    delete file;
    return ok;
}

}  // namespace platform
