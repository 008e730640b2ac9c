// File and memory streams and the little-endian field helpers.
//
// FileOutStream writes a new version of a file beside the old one (a hidden
// temporary in the same folder) and renames it over the target only after
// the data has reached the disk, so the old file survives a crash, a kill or
// a failed write.
#include "util/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/Platform.h"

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

}  // namespace

// ---------------------------------------------------------------------------
// FileInStream

int FileInStream::Read(void* buffer, int size) {
    if (handle == nullptr || buffer == nullptr || size <= 0) {
        return 0;
    }
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(size), handle));
}

bool FileInStream::Open(const String& path) {
    Close();
    std::string native;
    if (!platform::ResolvePath(path.CStr(), false, &native)) {
        return false;
    }
    handle = std::fopen(native.c_str(), "rb");
    return handle != nullptr;
}

bool FileInStream::Close() {
    if (handle == nullptr) {
        return true;
    }
    const int result = std::fclose(handle);
    handle = nullptr;
    return result == 0;
}

bool FileInStream::Seek(long offset) {
    if (handle == nullptr) {
        return false;
    }
    return std::fseek(handle, offset, SEEK_SET) == 0;
}

// ---------------------------------------------------------------------------
// FileOutStream

int FileOutStream::Write(const void* data, int size) {
    if (handle == nullptr || data == nullptr || size <= 0) {
        return 0;
    }
    const size_t written = std::fwrite(data, 1, static_cast<size_t>(size), handle);
    if (written != static_cast<size_t>(size)) {
        failed = true;
    }
    return static_cast<int>(written);
}

bool FileOutStream::Open(const String& path) {
    Close();
    std::string target;
    if (!platform::ResolvePath(path.CStr(), true, &target)) {
        return false;
    }
    std::string folder, base;
    SplitNative(target, &folder, &base);
    if (base.empty()) {
        return false;
    }

    // The new version keeps the old file's permissions; a new file gets the
    // usual ones (0666 less the umask, applied by open).
    struct stat old;
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode)) {
        return false;
    }

    int fd = -1;
    std::string temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "." + base + "." + std::to_string(::getpid()) + "." +
               std::to_string(tempCounter.fetch_add(1)) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    if (hadOld) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    handle = ::fdopen(fd, "wb");
    if (handle == nullptr) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    tempPath = temp;
    targetPath = target;
    failed = false;
    return true;
}

bool FileOutStream::Close() {
    if (handle == nullptr) {
        return true;
    }
    bool ok = !failed;
    if (std::fflush(handle) != 0 || std::ferror(handle) != 0) {
        ok = false;
    }
    if (ok && ::fsync(::fileno(handle)) != 0) {
        ok = false;
    }
    if (std::fclose(handle) != 0) {
        ok = false;
    }
    handle = nullptr;

    if (ok && std::rename(tempPath.c_str(), targetPath.c_str()) != 0) {
        ok = false;
    }
    if (ok) {
        std::string folder, base;
        SplitNative(targetPath, &folder, &base);
        SyncFolder(folder);
    } else {
        ::unlink(tempPath.c_str());
    }
    tempPath.clear();
    targetPath.clear();
    failed = false;
    return ok;
}

// ---------------------------------------------------------------------------
// MemoryInStream

int MemoryInStream::Read(void* buffer, int count) {
    if (buffer == nullptr || count <= 0) {
        return 0;
    }
    size_t n = static_cast<size_t>(count);
    if (n > size - pos) {
        n = size - pos;
    }
    if (n > 0) {
        std::memcpy(buffer, bytes + pos, n);
        pos += n;
    }
    return static_cast<int>(n);
}

int MemoryOutStream::Write(const void* data, int size) {
    if (data == nullptr || size <= 0) {
        return 0;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
    return size;
}

// ---------------------------------------------------------------------------
// Field helpers

bool ReadInt32(InStream& in, int32_t* value) {
    uint8_t b[4];
    if (in.Read(b, 4) != 4) {
        return false;
    }
    const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                       (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    *value = static_cast<int32_t>(u);
    return true;
}

bool ReadFloat(InStream& in, float* value) {
    int32_t bits;
    if (!ReadInt32(in, &bits)) {
        return false;
    }
    static_assert(sizeof(float) == 4, "floats are stored as 4 bytes");
    std::memcpy(value, &bits, 4);
    return true;
}

bool WriteInt32(OutStream& out, int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                          static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    return out.Write(b, 4) == 4;
}

bool WriteFloat(OutStream& out, float value) {
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    return WriteInt32(out, bits);
}
