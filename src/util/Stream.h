// Byte streams over files. Every game file is read and written through
// these, field by field, little-endian, with nothing added by the stream.
//
// FileOutStream never leaves a file half-written: it writes to a temporary
// file in the same folder and moves it over the target when closed, so a
// crash or kill during a save leaves either the old file or the new one.
// The files themselves are the platform layer's (platform::OpenFile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "util/String.h"

namespace platform {
struct FileImpl;
}

class InStream {
public:
    virtual ~InStream() = default;
    // Reads up to size bytes; returns how many were read (short at the end).
    virtual int Read(void* buffer, int size) = 0;
};

class OutStream {
public:
    virtual ~OutStream() = default;
    // Returns the number of bytes written.
    virtual int Write(const void* data, int size) = 0;
};

class FileInStream : public InStream {
public:
    FileInStream() = default;
    explicit FileInStream(const String& path) { Open(path); }
    ~FileInStream() override { Close(); }
    FileInStream(const FileInStream&) = delete;
    FileInStream& operator=(const FileInStream&) = delete;

    int Read(void* buffer, int size) override;
    // Opens a game path ("\" separators, case-insensitive components).
    virtual bool Open(const String& path);
    virtual bool Close();
    // Seeks to an absolute byte offset. False on failure.
    virtual bool Seek(long offset);
    bool IsOpen() const { return handle != nullptr; }

private:
    platform::FileImpl* handle = nullptr;  // owned; null while closed
};

class FileOutStream : public OutStream {
public:
    FileOutStream() = default;
    explicit FileOutStream(const String& path) { Open(path); }
    ~FileOutStream() override { Close(); }
    FileOutStream(const FileOutStream&) = delete;
    FileOutStream& operator=(const FileOutStream&) = delete;

    int Write(const void* data, int size) override;
    // Starts a new version of the file named by a game path (its folder
    // must exist). The old file stays as it is until Close succeeds; the new
    // version holds exactly the bytes written. A stream already open is
    // closed (and its file replaced) first.
    virtual bool Open(const String& path);
    // Flushes to the disk and moves the new file over the old one. False
    // when any write or the move failed; the old file is then kept and the
    // temporary removed. The destructor closes the same way. A process that
    // dies before Close leaves only a hidden temporary beside the old file.
    virtual bool Close();
    bool IsOpen() const { return handle != nullptr; }

private:
    platform::FileImpl* handle = nullptr;  // owned replacement; null while closed
};

// Memory-backed streams, for file readers that are fed from a buffer
// (tests, fuzzing) and for writers that build a file in memory.
// The bytes are borrowed and must outlive the stream; null data reads as
// empty.
class MemoryInStream : public InStream {
public:
    MemoryInStream(const void* data, size_t byteCount)
        : bytes(static_cast<const uint8_t*>(data)), size(data != nullptr ? byteCount : 0) {}
    int Read(void* buffer, int count) override;
    size_t Remaining() const { return size - pos; }

private:
    const uint8_t* bytes;
    size_t size;
    size_t pos = 0;
};

// Collects everything written, in order.
class MemoryOutStream : public OutStream {
public:
    int Write(const void* data, int size) override;
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
};

// Field helpers shared by every reader and writer: 4-byte little-endian
// integers and floats. The Read helpers return false on a short read.
bool ReadInt32(InStream& in, int32_t* value);
bool ReadFloat(InStream& in, float* value);
bool WriteInt32(OutStream& out, int32_t value);
bool WriteFloat(OutStream& out, float value);
