// Surface::LoadFromBmp: the plain 16-bit layout and the packed palettised
// layout. Every size in the file is checked against the others and against
// the buffers before it is used; a file that ends early leaves the missing
// pixels 0.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "gfx/BmpCodec.h"
#include "gfx/Surface.h"
#include "util/Log.h"
#include "util/Stream.h"

namespace {

class FileSource : public bmp::Source {
public:
    explicit FileSource(FileInStream& in) : file(in) {}

    size_t ReadAt(uint64_t offset, void* buffer, size_t size) override {
        if (offset > static_cast<uint64_t>(LONG_MAX) || !file.Seek(static_cast<long>(offset))) {
            return 0;
        }
        size_t done = 0;
        while (done < size) {
            int chunk = static_cast<int>(std::min<size_t>(size - done, 1 << 30));
            int got = file.Read(static_cast<uint8_t*>(buffer) + done, chunk);
            if (got <= 0) {
                break;
            }
            done += static_cast<size_t>(got);
            if (got < chunk) {
                break;
            }
        }
        return done;
    }

private:
    FileInStream& file;
};

// Fills the pixel buffer (stride x height bytes, already allocated) from a
// plain file: the rows exactly as stored from the pixel data offset.
bool LoadPlain(bmp::Source& source, const uint8_t* header, uint8_t* buffer, size_t bytes) {
    uint32_t offset = bmp::GetU32(header + bmp::kPixelOffset);
    size_t got = source.ReadAt(offset, buffer, bytes);
    std::memset(buffer + got, 0, bytes - got);
    return true;
}

// Fills the pixel buffer from a packed file. The indices are decoded into
// the back half of the buffer and expanded through the palette from the
// front, as pixel i (bytes 2i, 2i + 1) never reaches an index not yet read.
bool LoadPacked(bmp::Source& source, const uint8_t* header, uint8_t* buffer, size_t bytes) {
    uint64_t imageSize = bmp::GetU32(header + bmp::kImageSize);
    bool packed = bmp::GetU16(header + bmp::kPackedFlag) != 0;
    uint64_t indexCount = bmp::GetU32(header + bmp::kIndexCount);
    uint64_t packedSize = bmp::GetU32(header + bmp::kPackedSize);
    uint64_t paletteSize = bmp::GetU32(header + bmp::kPaletteSize);
    uint64_t entries = bmp::GetU32(header + bmp::kPaletteEntries);

    size_t n = bytes / 2;  // one index per 16-bit slot
    if (imageSize < bytes || indexCount != n || paletteSize > 2 * entries) {
        return false;
    }
    // The stream is read into the buffer ahead of the index area.
    if (packed && packedSize > imageSize - n) {
        return false;
    }

    // Only indices 0..255 can be named, so a larger palette is read in part.
    uint16_t palette[bmp::kMaxPalette] = {};
    uint8_t raw[2 * bmp::kMaxPalette] = {};
    size_t paletteBytes = static_cast<size_t>(std::min<uint64_t>(paletteSize, sizeof(raw)));
    source.ReadAt(bmp::kPackedHeaderSize, raw, paletteBytes);
    for (int i = 0; i < bmp::kMaxPalette; ++i) {
        palette[i] = bmp::GetU16(raw + 2 * static_cast<size_t>(i));
    }

    uint8_t* indices = buffer + (bytes - n);
    uint64_t streamOffset = bmp::kPackedHeaderSize + paletteSize;
    size_t produced = 0;
    if (packed) {
        if (bmp::UnpackIndices(source, streamOffset, packedSize, indices, n, &produced) ==
            bmp::UnpackResult::BadReference) {
            return false;
        }
    } else {
        produced = source.ReadAt(streamOffset, indices, n);
    }

    uint16_t* out = reinterpret_cast<uint16_t*>(buffer);
    for (size_t i = 0; i < n; ++i) {
        uint16_t value = 0;
        if (i < produced) {
            uint8_t index = indices[i];
            if (index >= entries) {
                return false;
            }
            value = palette[index];
        }
        out[i] = value;
    }
    return true;
}

}  // namespace

bool Surface::LoadFromBmp(const String& path) {
    Release();
    FileInStream file(path);
    if (!file.IsOpen()) {
        return Fail("Error : Create Bitmap failed at Surface::LoadFromBmp(" + path + ")");
    }
    FileSource source(file);
    return LoadFrom(source, path);
}

bool Surface::LoadFromBmpMemory(const void* bytes, size_t size, const String& name) {
    Release();
    bmp::MemorySource source(bytes, size);
    return LoadFrom(source, name);
}

bool Surface::LoadFrom(bmp::Source& source, const String& path) {
    String message = "Error : Create Bitmap failed at Surface::LoadFromBmp(" + path + ")";
    // Both layouts keep what is used in the first 74 bytes; what the file
    // lacks reads as 0 and fails the size checks.
    uint8_t header[bmp::kPackedHeaderSize] = {};
    source.ReadAt(0, header, sizeof(header));
    bool packedLayout =
        bmp::GetU16(header + bmp::kReserved1) != 0 || bmp::GetU16(header + bmp::kReserved2) != 0;

    int32_t fileWidth = static_cast<int32_t>(bmp::GetU32(header + bmp::kWidth));
    int32_t fileHeight = static_cast<int32_t>(bmp::GetU32(header + bmp::kHeight));
    // Negative heights are top-down files, which this surface cannot hold.
    if (fileWidth <= 0 || fileHeight <= 0 || fileWidth > bmp::kMaxSide ||
        fileHeight > bmp::kMaxSide) {
        return Fail(message);
    }
    int64_t rowBytes = bmp::RowBytes(fileWidth);
    int64_t total = rowBytes * fileHeight;
    if (total > INT32_MAX) {
        return Fail(message);
    }
    size_t bytes = static_cast<size_t>(total);
    pixels.reset(new (std::nothrow) uint8_t[bytes]);
    if (!pixels) {
        return Fail(message);
    }
    bool loaded = packedLayout ? LoadPacked(source, header, pixels.get(), bytes)
                               : LoadPlain(source, header, pixels.get(), bytes);
    if (!loaded) {
        return Fail(message);
    }
    stride = static_cast<int>(rowBytes);
    width = fileWidth;
    height = fileHeight;
    return true;
}
