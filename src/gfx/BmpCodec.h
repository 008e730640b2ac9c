// Internal to the bitmap loader and writer: the header offsets of the two
// layouts, a random-access byte source for the loader, and the decoder of
// the packed index stream (the compressor is PackIndices in BmpWriter.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace bmp {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kMaxSide = 4096;  // larger widths or heights are refused

// Field offsets from the start of the file.
constexpr int kReserved1 = 6;
constexpr int kReserved2 = 8;
constexpr int kPixelOffset = 10;
constexpr int kWidth = 18;
constexpr int kHeight = 22;
// Packed layout only.
constexpr int kImageSize = 34;         // S: bytes of the decoded 16-bit buffer
constexpr int kPackedFlag = 46;        // nonzero: the index stream is compressed
constexpr int kIndexCount = 50;        // N: one index per 16-bit slot, padding included
constexpr int kPackedSize = 54;        // K: bytes of the compressed stream
constexpr int kPaletteSize = 62;       // P: bytes of palette
constexpr int kPaletteEntries = 66;    // E: colours in the palette
constexpr int kPackedHeaderSize = 74;  // the palette starts here
constexpr int kMaxPalette = 256;

// Commands of the packed index stream.
constexpr uint8_t kLiteral = 0x00;  // 0x00 n, then n bytes
constexpr uint8_t kCopy = 0x01;     // 0x01 d n: n bytes from d back
// Any other first byte c is a run: c v writes v c times.

// Bytes per row for a width in pixels: 2 x width rounded up to 4.
constexpr int64_t RowBytes(int64_t width) {
    return (width * 2 + 3) & ~int64_t{3};
}

inline uint16_t GetU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Where a bitmap is read from: a file or bytes in memory.
class Source {
public:
    virtual ~Source() = default;
    // Copies up to size bytes starting at offset; returns how many (short
    // at the end of the data, 0 beyond it).
    virtual size_t ReadAt(uint64_t offset, void* buffer, size_t size) = 0;
};

class MemorySource : public Source {
public:
    MemorySource(const void* data, size_t size)
        : bytes(static_cast<const uint8_t*>(data)), count(data != nullptr ? size : 0) {}
    size_t ReadAt(uint64_t offset, void* buffer, size_t size) override;

private:
    const uint8_t* bytes;
    size_t count;
};

enum class UnpackResult {
    Complete,      // the output is full
    InputEnded,    // the stream ended first; the rest of the output is untouched
    BadReference,  // a copy reached before the start of the output (or had d = 0)
};

// Decodes the command stream of packedSize bytes at offset into out[0..outSize).
// Stops at the end of the stream, at the end of the data and when the output
// is full; *produced is the number of bytes written.
UnpackResult UnpackIndices(Source& source, uint64_t offset, uint64_t packedSize, uint8_t* out,
                           size_t outSize, size_t* produced);

}  // namespace bmp
