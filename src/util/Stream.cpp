// File and memory streams and the little-endian field helpers. The file
// streams are thin owners of platform files: FileOutStream's safe
// replacement (a hidden temporary renamed over the target once it is on the
// disk) is platform::OpenFile's FileReplace.
#include "util/Stream.h"

#include <cstring>

#include "platform/Platform.h"

// ---------------------------------------------------------------------------
// FileInStream

int FileInStream::Read(void* buffer, int size) {
    return platform::ReadFile(handle, buffer, size);
}

bool FileInStream::Open(const String& path) {
    // Runs even when nothing is open, in which case CloseFile is handed null. Its result is
    // dropped, since only the new open decides what is returned.
    Close();
    handle = platform::OpenFile(path.CStr(), platform::FileRead);
    return handle != nullptr;
}

bool FileInStream::Close() {
    // The member is cleared before the file is closed, so the stream counts as closed whatever the
    // result, and the destructor's Close cannot pass the same file on twice.
    platform::File file = handle;
    handle = nullptr;
    return platform::CloseFile(file);
}

bool FileInStream::Seek(long offset) {
    return platform::SeekFile(handle, offset);
}

// ---------------------------------------------------------------------------
// FileOutStream

int FileOutStream::Write(const void* data, int size) {
    return platform::WriteFile(handle, data, size);
}

bool FileOutStream::Open(const String& path) {
    Close();
    handle = platform::OpenFile(path.CStr(), platform::FileReplace);
    return handle != nullptr;
}

bool FileOutStream::Close() {
    platform::File file = handle;
    handle = nullptr;
    // Open and the destructor drop this result, so a caller that must know whether the new version
    // took its place has to call Close itself.
    return platform::CloseFile(file);
}

// ---------------------------------------------------------------------------
// MemoryInStream

int MemoryInStream::Read(void* buffer, int count) {
    if (buffer == nullptr || count <= 0) {
        return 0;
    }
    size_t n = static_cast<size_t>(count);
    // pos never passes size, so the subtraction cannot wrap. With size 10 and pos 8, a request for
    // 4 is cut to 2, and the next one returns 0.
    if (n > size - pos) {
        n = size - pos;
    }
    // An empty stream may hold a null pointer, which memcpy must not be given.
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
    // The source must not lie inside bytes itself, because insert may move the buffer.
    bytes.insert(bytes.end(), p, p + size);
    return size;
}

// ---------------------------------------------------------------------------
// Field helpers

bool ReadInt32(InStream& in, int32_t* value) {
    uint8_t b[4];
    // On a short read *value is left untouched, but the bytes that did arrive are already
    // consumed.
    if (in.Read(b, 4) != 4) {
        return false;
    }
    // Shifts make the result independent of the machine's byte order: 78 56 34 12 (hex) gives
    // 0x12345678. Each byte is widened to unsigned first, so that the shift by 24 cannot reach an
    // int's sign bit.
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
    // The bit pattern is copied, not converted: 1.0f goes out as 0x3F800000.
    std::memcpy(&bits, &value, 4);
    return WriteInt32(out, bits);
}
