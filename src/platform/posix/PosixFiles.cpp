// Open files on POSIX: buffered reads and appends, replacements that never
// leave a file half-written (a hidden temporary in the same folder, flushed
// to the disk and renamed over the target, then the folder synced),
// renames that never replace a file, the reasons for failures, and the
// faults tests may fake (PosixFaults.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/posix/PosixFaults.h"

namespace platform {

struct FileImpl {
    std::FILE* handle = nullptr;  // owned
    FileMode mode = FileRead;
    // FileReplace only: the temporary being written and the file it replaces.
    std::string tempPath;
    std::string targetPath;
    bool failed = false;     // a write came up short
    int readError = 0;       // FileRead: the errno that stopped a read, 0 if none
    int fakedReadError = 0;  // FileRead: a fault every read fails with
};

namespace {

// strerror_r comes in two flavours; either gives the text.
[[maybe_unused]] const char* ErrorText(int result, const char* buffer) {
    return result == 0 ? buffer : "unknown error";
}
[[maybe_unused]] const char* ErrorText(const char* text, const char*) {
    return text;
}

FileError ErrorFrom(int code) {
    FileError error;
    error.kind = code == ENOENT || code == ENOTDIR ? FileErrorMissing
                 : code == EEXIST                  ? FileErrorExists
                                                   : FileErrorOther;
    char buffer[128] = {};
    error.reason = ErrorText(::strerror_r(code, buffer, sizeof buffer), buffer);
    return error;
}

// Records why an operation failed, for a caller that asked.
void Report(FileError* error, int code) {
    if (error != nullptr) {
        *error = ErrorFrom(code);
    }
}

struct FileFault {
    std::string nativePath;
    int openError = 0;
    int readError = 0;
};

struct FaultTable {
    std::mutex mutex;
    std::vector<FileFault> faults;  // guarded by mutex
    std::atomic<bool> any{false};   // lets opens skip the lock when empty
};

FaultTable& Faults() {
    static FaultTable table;
    return table;
}

FileFault FaultFor(const std::string& nativePath) {
    FaultTable& table = Faults();
    if (!table.any.load()) {
        return {};
    }
    std::lock_guard<std::mutex> lock(table.mutex);
    for (const FileFault& fault : table.faults) {
        if (fault.nativePath == nativePath) {
            return fault;
        }
    }
    return {};
}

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
        std::fclose(handle);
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
    if (std::fflush(file->handle) != 0 || std::ferror(file->handle) != 0) {
        ok = false;
    }
    if (ok && ::fsync(::fileno(file->handle)) != 0) {
        ok = false;
    }
    if (std::fclose(file->handle) != 0) {
        ok = false;
    }
    file->handle = nullptr;

    if (ok && std::rename(file->tempPath.c_str(), file->targetPath.c_str()) != 0) {
        ok = false;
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

File OpenFile(const std::string& gamePath, FileMode mode, FileError* error) {
    std::string native;
    File file = nullptr;
    errno = 0;
    switch (mode) {
        case FileRead: {
            if (!ResolvePath(gamePath, false, &native)) {
                Report(error, ENOENT);
                return nullptr;
            }
            const FileFault fault = FaultFor(native);
            if (fault.openError != 0) {
                Report(error, fault.openError);
                return nullptr;
            }
            file = Adopt(std::fopen(native.c_str(), "rb"), FileRead);
            if (file != nullptr) {
                file->fakedReadError = fault.readError;
            }
            break;
        }
        case FileReplace:
            if (!ResolvePath(gamePath, true, &native)) {
                Report(error, ENOENT);
                return nullptr;
            }
            file = OpenReplacement(native);
            break;
        case FileAppend:
            if (!ResolvePath(gamePath, true, &native)) {
                Report(error, ENOENT);
                return nullptr;
            }
            file = Adopt(std::fopen(native.c_str(), "a"), FileAppend);
            break;
    }
    if (file == nullptr) {
        Report(error, errno != 0 ? errno : EIO);
    }
    return file;
}

int ReadFile(File file, void* buffer, int size) {
    if (file == nullptr || file->mode != FileRead || buffer == nullptr || size <= 0) {
        return 0;
    }
    if (file->fakedReadError != 0) {
        file->readError = file->fakedReadError;
        return 0;
    }
    errno = 0;
    const size_t read = std::fread(buffer, 1, static_cast<size_t>(size), file->handle);
    if (read < static_cast<size_t>(size) && std::ferror(file->handle) != 0 &&
        file->readError == 0) {
        file->readError = errno != 0 ? errno : EIO;
    }
    return static_cast<int>(read);
}

FileError GetReadError(File file) {
    if (file == nullptr || file->readError == 0) {
        return {};
    }
    return ErrorFrom(file->readError);
}

bool RenameFile(const std::string& fromGamePath, const std::string& toGamePath, FileError* error) {
    std::string from, to;
    if (!ResolvePath(fromGamePath, false, &from) || !ResolvePath(toGamePath, true, &to)) {
        Report(error, ENOENT);
        return false;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        // A file system without the flag: the check and the rename are two
        // steps then, which only another program racing for the name beats.
        if (errno != EINVAL && errno != ENOSYS) {
            Report(error, errno);
            return false;
        }
        struct stat taken;
        if (::lstat(to.c_str(), &taken) == 0) {
            Report(error, EEXIST);
            return false;
        }
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            Report(error, errno);
            return false;
        }
    }
    std::string folder, base;
    SplitNative(to, &folder, &base);
    SyncFolder(folder);
    return true;
}

int WriteFile(File file, const void* data, int size) {
    if (file == nullptr || file->mode == FileRead || data == nullptr || size <= 0) {
        return 0;
    }
    const size_t written = std::fwrite(data, 1, static_cast<size_t>(size), file->handle);
    if (written != static_cast<size_t>(size)) {
        file->failed = true;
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
        ok = std::fclose(file->handle) == 0 && !file->failed;
    }
    delete file;
    return ok;
}

}  // namespace platform

namespace platform::posix {

void SetFileFault(const std::string& nativePath, int openError, int readError) {
    FaultTable& table = Faults();
    std::lock_guard<std::mutex> lock(table.mutex);
    std::vector<FileFault>& faults = table.faults;
    for (size_t i = 0; i < faults.size(); ++i) {
        if (faults[i].nativePath == nativePath) {
            faults.erase(faults.begin() + static_cast<long>(i));
            break;
        }
    }
    if (openError != 0 || readError != 0) {
        faults.push_back({nativePath, openError, readError});
    }
    table.any.store(!faults.empty());
}

void ClearFileFaults() {
    FaultTable& table = Faults();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.faults.clear();
    table.any.store(false);
}

}  // namespace platform::posix
