// Open files on POSIX: buffered reads and appends, and replacements that
// never leave a file half-written (a hidden temporary in the same folder,
// flushed to the disk and renamed over the target, then the folder synced).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include "platform/Platform.h"
#include "platform/posix/PosixInternal.h"

namespace platform {

struct FileImpl {
    std::FILE* handle = nullptr;  // owned
    FileMode mode = FileRead;
    // FileReplace only: the temporary being written and the file it replaces.
    std::string tempPath;
    std::string targetPath;
    bool failed = false;  // a write came up short
};

namespace {

// Distinguishes temporaries opened by one process at the same time.
std::atomic<unsigned> tempCounter{0};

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
        case FileRead:
            file = Adopt(std::fopen(native.c_str(), "rb"), FileRead);
            break;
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
    }
    return nullptr;
}

int ReadFile(File file, void* buffer, int size) {
    if (file == nullptr || file->mode != FileRead || buffer == nullptr || size <= 0) {
        return 0;
    }
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(size), file->handle));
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
