// Shared by the graphics tests: a scratch program folder with Data and Log
// beside it (so the log lines can be read back), little-endian byte
// builders for bitmap files, and small surface helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/Surface.h"
#include "kit/GameFolder.h"
#include "kit/TestScratch.h"
#include "platform/headless/Headless.h"

namespace gfxtest {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Each test gets its own program folder, so tests can run in parallel.
class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(scratch.Make(kit::TestScratch("gfx"))) << scratch.Error();
        root = scratch.Path();
        ASSERT_TRUE(kit::SetUpGameFolder(root, {}, &error)) << error;
    }
    void TearDown() override {
        platform::headless::Reset();
        scratch.Remove();
    }

    // A file under Data in game notation.
    String GamePath(const std::string& name) const {
        return String(kit::GameNotation((root / "Data").string() + "/" + name).c_str());
    }

    void WriteData(const std::string& name, const Bytes& bytes) const {
        std::ofstream out(root / "Data" / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // The messages logged so far, without their time stamps.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        if (!fs::exists(root / "Log")) {
            return lines;
        }
        for (const auto& entry : fs::directory_iterator(root / "Log")) {
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                size_t tab = line.find('\t');
                lines.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
            }
        }
        return lines;
    }

    kit::ScratchFolder scratch;
    fs::path root;
};

inline void Put16(Bytes* b, size_t at, uint32_t v) {
    if (b->size() < at + 2) {
        b->resize(at + 2, 0);
    }
    (*b)[at] = static_cast<uint8_t>(v);
    (*b)[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void Put32(Bytes* b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

inline uint32_t Get32(const Bytes& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline uint32_t Get16(const Bytes& b, size_t at) {
    return b[at] | (b[at + 1] << 8);
}

// A plain 16-bit file: 54-byte headers, pixel data at 54; rows given top
// first, each padded to a multiple of 4 bytes.
inline Bytes PlainBmp(int width, int height, const std::vector<uint16_t>& topDown) {
    int stride = (width * 2 + 3) & ~3;
    Bytes b(54 + static_cast<size_t>(stride) * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(&b, 2, static_cast<uint32_t>(b.size()));
    Put32(&b, 10, 54);
    Put32(&b, 14, 40);
    Put32(&b, 18, static_cast<uint32_t>(width));
    Put32(&b, 22, static_cast<uint32_t>(height));
    Put16(&b, 26, 1);
    Put16(&b, 28, 16);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Put16(&b, 54 + static_cast<size_t>(height - 1 - y) * stride + 2 * x,
                  topDown[static_cast<size_t>(y) * width + x]);
        }
    }
    return b;
}

// The fields of a packed file; by default consistent with its size.
struct PackedFields {
    int width = 0;
    int height = 0;
    uint32_t imageSize = 0;     // S
    uint16_t packed = 1;        // the packed flag
    uint32_t indexCount = 0;    // N
    uint32_t paletteBytes = 0;  // P
    uint32_t entries = 0;       // E
};

inline PackedFields Consistent(int width, int height, size_t colours, bool packed) {
    PackedFields f;
    int stride = (width * 2 + 3) & ~3;
    f.width = width;
    f.height = height;
    f.imageSize = static_cast<uint32_t>(stride) * height;
    f.packed = packed ? 1 : 0;
    f.indexCount = static_cast<uint32_t>(stride / 2) * height;
    f.paletteBytes = static_cast<uint32_t>(colours * 2);
    f.entries = static_cast<uint32_t>(colours);
    return f;
}

// A packed-layout file with the given palette and index stream (K is the
// stream's length).
inline Bytes PackedBmp(const PackedFields& f, const std::vector<uint16_t>& palette,
                       const Bytes& stream) {
    Bytes b(74, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put16(&b, 6, 1);
    Put32(&b, 14, 40);
    Put32(&b, 18, static_cast<uint32_t>(f.width));
    Put32(&b, 22, static_cast<uint32_t>(f.height));
    Put32(&b, 34, f.imageSize);
    Put16(&b, 46, f.packed);
    Put32(&b, 50, f.indexCount);
    Put32(&b, 54, static_cast<uint32_t>(stream.size()));
    Put32(&b, 62, f.paletteBytes);
    Put32(&b, 66, f.entries);
    for (uint16_t c : palette) {
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(static_cast<uint8_t>(c >> 8));
    }
    b.insert(b.end(), stream.begin(), stream.end());
    Put32(&b, 2, static_cast<uint32_t>(b.size()));
    return b;
}

// The surface's pixels, top row first.
// What a failed create or load leaves: no size, no pixels and no GC.
inline void ExpectEmpty(const Surface& s) {
    EXPECT_EQ(s.Width(), 0);
    EXPECT_EQ(s.Height(), 0);
    EXPECT_EQ(s.Stride(), 0);
    EXPECT_EQ(s.Pixels(), nullptr);
    EXPECT_EQ(s.GetGC(), nullptr);
}

inline std::vector<uint16_t> PixelsOf(const Surface& s) {
    std::vector<uint16_t> out;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            out.push_back(s.PixelAt(x, y));
        }
    }
    return out;
}

// Fills a surface with a recognisable pattern.
inline void Pattern(Surface* s, uint16_t seed) {
    for (int y = 0; y < s->Height(); ++y) {
        for (int x = 0; x < s->Width(); ++x) {
            s->Row(y)[x] = static_cast<uint16_t>(seed + y * 257 + x * 31);
        }
    }
}

}  // namespace gfxtest
