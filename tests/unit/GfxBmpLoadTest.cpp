// Loading bitmaps: the plain 16-bit layout, the packed palettised layout and
// its command stream, short files, and the refusal of damaged or hostile
// files with the loader's log line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "GfxTestSupport.h"
#include "gfx/Surface.h"

namespace {

using namespace gfxtest;

class GfxBmpLoadTest : public ScratchTest {
protected:
    // The 16-bit slots of the buffer in memory order (bottom row first).
    static std::vector<uint16_t> Slots(const Surface& s) {
        std::vector<uint16_t> out(static_cast<size_t>(s.Stride() / 2) * s.Height());
        std::memcpy(out.data(), s.Pixels(), out.size() * 2);
        return out;
    }

    static std::string LoadError(const std::string& path) {
        return "Error : Create Bitmap failed at Surface::LoadFromBmp(" + path + ")";
    }
};

TEST_F(GfxBmpLoadTest, PlainFileKeepsItsBottomUpPaddedRows) {
    // 3 x 2: 6 bytes of pixels per row padded to 8.
    std::vector<uint16_t> top = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666};
    WriteData("a.bmp", PlainBmp(3, 2, top));
    Surface s;
    ASSERT_TRUE(s.LoadFromBmp(GamePath("a.bmp")));
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.Height(), 2);
    EXPECT_EQ(s.Stride(), 8);
    EXPECT_EQ(PixelsOf(s), top);
    // The first row in memory is the bottom row; (0, 0) starts the last one.
    const uint8_t* p = static_cast<const Surface&>(s).Pixels();
    EXPECT_EQ(p[0] | (p[1] << 8), 0x4444);
    EXPECT_EQ(p[8] | (p[9] << 8), 0x1111);
    EXPECT_EQ(s.GetGC(), nullptr);
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(GfxBmpLoadTest, PlainStrideRoundsTwiceTheWidthUpToFour) {
    struct Case {
        int width;
        int stride;
    } cases[] = {{1, 4}, {2, 4}, {3, 8}, {4, 8}, {5, 12}, {240, 480}};
    for (const Case& c : cases) {
        std::vector<uint16_t> top(static_cast<size_t>(c.width) * 2, 0xABCD);
        Bytes file = PlainBmp(c.width, 2, top);
        Surface s;
        ASSERT_TRUE(s.LoadFromBmpMemory(file.data(), file.size())) << c.width;
        EXPECT_EQ(s.Stride(), c.stride) << c.width;
        EXPECT_EQ(PixelsOf(s), top) << c.width;
    }
}

TEST_F(GfxBmpLoadTest, PlainHeaderFieldsBeyondTheSizeAreNotExamined) {
    std::vector<uint16_t> top = {1, 2, 3, 4};
    Bytes file = PlainBmp(2, 2, top);
    Put16(&file, 28, 24);  // claims 24 bits per pixel
    Put32(&file, 30, 5);   // and a compression nobody knows
    Surface s;
    ASSERT_TRUE(s.LoadFromBmpMemory(file.data(), file.size()));
    EXPECT_EQ(s.Stride(), 4);
    EXPECT_EQ(PixelsOf(s), top);

    // The pixel data is read from wherever the offset says.
    Bytes moved(file.begin(), file.begin() + 54);
    moved.resize(100, 0xEE);
    moved.insert(moved.end(), file.begin() + 54, file.end());
    Put32(&moved, 10, 100);
    ASSERT_TRUE(s.LoadFromBmpMemory(moved.data(), moved.size()));
    EXPECT_EQ(PixelsOf(s), top);
}

// Made by ImageMagick (convert -size 13x7 -seed 11 plasma:fractal -alpha off
// -define bmp:subtype=RGB565), with the colours it reports for the file
// (convert gfx_rgb565.bmp txt:-). ImageMagick widens 5 and 6-bit channels
// to 8 bits by repeating their top bits.
TEST_F(GfxBmpLoadTest, FileFromAnotherProgramLoadsWithTheColoursItReports) {
    std::string dir = std::string(ZARNOTH_SOURCE_DIR) + "/tests/data/";
    std::ifstream bmp(dir + "gfx_rgb565.bmp", std::ios::binary);
    Bytes file((std::istreambuf_iterator<char>(bmp)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty());
    Surface s;
    ASSERT_TRUE(s.LoadFromBmpMemory(file.data(), file.size()));
    ASSERT_EQ(s.Width(), 13);
    ASSERT_EQ(s.Height(), 7);

    std::ifstream report(dir + "gfx_rgb565.txt");
    std::string line;
    int checked = 0;
    while (std::getline(report, line)) {
        int x, y, r, g, b;
        if (line.empty() || line[0] == '#' ||
            std::sscanf(line.c_str(), "%d,%d: (%d,%d,%d)", &x, &y, &r, &g, &b) != 5) {
            continue;
        }
        uint16_t p = s.PixelAt(x, y);
        int r5 = p >> 11, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
        EXPECT_EQ((r5 << 3) | (r5 >> 2), r) << x << "," << y;
        EXPECT_EQ((g6 << 2) | (g6 >> 4), g) << x << "," << y;
        EXPECT_EQ((b5 << 3) | (b5 >> 2), b) << x << "," << y;
        ++checked;
    }
    EXPECT_EQ(checked, 13 * 7);
}

TEST_F(GfxBmpLoadTest, PackedCommandsRunsLiteralsAndCopies) {
    // 4 x 3: 12 slots. 05 07: five 7s; 00 02 0A 0B: 10, 11; 01 01 03: three
    // more 11s; 02 03: two 3s.
    Bytes stream = {0x05, 0x07, 0x00, 0x02, 0x0A, 0x0B, 0x01, 0x01, 0x03, 0x02, 0x03};
    std::vector<uint16_t> palette;
    for (int i = 0; i < 12; ++i) {
        palette.push_back(static_cast<uint16_t>(0xA000 + i));
    }
    Bytes file = PackedBmp(Consistent(4, 3, palette.size(), true), palette, stream);
    Surface s;
    ASSERT_TRUE(s.LoadFromBmpMemory(file.data(), file.size()));
    EXPECT_EQ(s.Stride(), 8);
    std::vector<int> indices = {7, 7, 7, 7, 7, 10, 11, 11, 11, 11, 3, 3};
    std::vector<uint16_t> expected;
    for (int i : indices) {
        expected.push_back(palette[i]);
    }
    EXPECT_EQ(Slots(s), expected);
}

TEST_F(GfxBmpLoadTest, PackedCopyMayOverlapItsOwnOutput) {
    // 00 02 01 02, then 01 02 06 repeats the pair three more times.
    Bytes stream = {0x00, 0x02, 0x01, 0x02, 0x01, 0x02, 0x06};
    std::vector<uint16_t> palette = {0x0000, 0xF800, 0x07E0};
    Bytes file = PackedBmp(Consistent(2, 4, 3, true), palette, stream);
    Surface s;
    ASSERT_TRUE(s.LoadFromBmpMemory(file.data(), file.size()));
    EXPECT_EQ(Slots(s), (std::vector<uint16_t>{0xF800, 0x07E0, 0xF800, 0x07E0, 0xF800, 0x07E0,
                                               0xF800, 0x07E0}));
}

TEST_F(GfxBmpLoadTest, PackedPlainIndexStreamAndRowPadding) {
    // 3 x 2 has 4 slots per row: the fourth is the row's padding.
    Bytes stream = {0, 1, 2, 3, 3, 2, 1, 0};
    std::vector<uint16_t> palette = {0x0001, 0x0020, 0x0400, 0xFFFF};
    Bytes file = PackedBmp(Consistent(3, 2, 4, false), palette, stream);
    Surface s;
    WriteData("p.bmp", file);
    ASSERT_TRUE(s.LoadFromBmp(GamePath("p.bmp")));
    EXPECT_EQ(s.Stride(), 8);
    EXPECT_EQ(Slots(s), (std::vector<uint16_t>{0x0001, 0x0020, 0x0400, 0xFFFF, 0xFFFF, 0x0400,
                                               0x0020, 0x0001}));
    // Top row = the second row in memory.
    EXPECT_EQ(s.PixelAt(0, 0), 0xFFFF);
    EXPECT_EQ(s.PixelAt(2, 1), 0x0400);
}

TEST_F(GfxBmpLoadTest, PackedStreamStopsAtTheEndOfItsOutput) {
    // A run far longer than the 8 slots, then bytes that would be a bad copy.
    Bytes stream = {0xFF, 0x01, 0x01, 0xFF, 0x09};
    std::vector<uint16_t> palette = {0x1234, 0x4321};
    Bytes file = PackedBmp(Consistent(4, 2, 2, true), palette, stream);
    Surface s;
    ASSERT_TRUE(s.LoadFromBmpMemory(file.data(), file.size()));
    EXPECT_EQ(Slots(s), (std::vector<uint16_t>(8, 0x4321)));
}

// Short files load with what they hold; the pixels they lack are 0. The
// buffer freed by a fully loaded surface of the same size is likely reused,
// so left-over pixels would show.
TEST_F(GfxBmpLoadTest, ShortFilesLeaveTheMissingPixelsZero) {
    std::vector<uint16_t> full(64 * 64, 0x7BEF);
    Bytes plain = PlainBmp(64, 64, full);
    Bytes plainShort(plain.begin(), plain.begin() + 54 + 100);

    std::vector<uint16_t> palette = {0x7BEF, 0x001F};
    Bytes stream;
    for (int i = 0; i < 16; ++i) {
        stream.insert(stream.end(), {0xFF, 0x01});
    }
    Bytes packed = PackedBmp(Consistent(64, 64, 2, true), palette, stream);
    // The stream claims more than the file holds.
    Bytes packedShort(packed.begin(), packed.end() - 10);
    Put32(&packedShort, 54, static_cast<uint32_t>(stream.size()));
    // A plain index stream cut short, and a palette cut short.
    Bytes indexed = PackedBmp(Consistent(64, 64, 2, false), palette, Bytes(64 * 64, 1));
    Bytes indexedShort(indexed.begin(), indexed.begin() + 78 + 1000);
    Bytes paletteShort(packed.begin(), packed.begin() + 76);

    struct Case {
        const char* name;
        const Bytes* file;
        size_t nonZeroSlots;
        uint16_t value;
    } cases[] = {
        {"plain", &plainShort, 50, 0x7BEF},
        {"packed stream", &packedShort, 255 * 11, 0x001F},
        {"plain index stream", &indexedShort, 1000, 0x001F},
        {"palette", &paletteShort, 0, 0},
    };
    for (const Case& c : cases) {
        Surface warm;
        Bytes fullFile = PlainBmp(64, 64, full);
        ASSERT_TRUE(warm.LoadFromBmpMemory(fullFile.data(), fullFile.size()));
        warm.Release();
        Surface s;
        ASSERT_TRUE(s.LoadFromBmpMemory(c.file->data(), c.file->size())) << c.name;
        std::vector<uint16_t> slots = Slots(s);
        for (size_t i = 0; i < slots.size(); ++i) {
            ASSERT_EQ(slots[i], i < c.nonZeroSlots ? c.value : 0) << c.name << " slot " << i;
        }
    }
}

TEST_F(GfxBmpLoadTest, MissingFileIsLoggedWithItsPathAndEmptiesTheSurface) {
    Surface s;
    ASSERT_TRUE(s.Create(4, 4));
    ASSERT_TRUE(s.CreateGC());
    String path = GamePath("Missing.bmp");
    EXPECT_FALSE(s.LoadFromBmp(path));
    ExpectEmpty(s);
    EXPECT_EQ(LogLines(), std::vector<std::string>{LoadError(path.CStr())});
}

TEST_F(GfxBmpLoadTest, LoadingDropsAnEarlierGC) {
    Bytes file = PlainBmp(2, 2, {1, 2, 3, 4});
    Surface s;
    ASSERT_TRUE(s.LoadFromBmpMemory(file.data(), file.size()));
    ASSERT_TRUE(s.CreateGC());
    ASSERT_TRUE(s.LoadFromBmpMemory(file.data(), file.size()));
    EXPECT_EQ(s.GetGC(), nullptr);
}

// Every damaged or hostile file fails with the log line and leaves nothing
// behind, whatever the surface held before.
TEST_F(GfxBmpLoadTest, DamagedFilesAreRefused) {
    std::vector<uint16_t> palette = {0x0000, 0x1111, 0x2222, 0x3333};
    Bytes goodStream = {0x08, 0x01};  // 4 x 2 is 8 slots
    auto packed = [&](std::function<void(PackedFields*)> change, const Bytes& stream) {
        PackedFields f = Consistent(4, 2, palette.size(), true);
        change(&f);
        return PackedBmp(f, palette, stream);
    };
    auto plain = [](int w, int h) {
        Bytes b = PlainBmp(2, 2, {1, 2, 3, 4});
        Put32(&b, 18, static_cast<uint32_t>(w));
        Put32(&b, 22, static_cast<uint32_t>(h));
        return b;
    };
    auto none = [](PackedFields*) {};
    Bytes headerOnly = plain(2, 2);
    headerOnly.resize(20);
    Bytes tooLongStream = packed(none, goodStream);
    Put32(&tooLongStream, 54, 9);  // K > S - N (16 - 8)

    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty file", {}},
        {"cut inside the header", headerOnly},
        {"zero width", plain(0, 2)},
        {"zero height", plain(2, 0)},
        {"top-down (negative height)", plain(2, -2)},
        {"negative width", plain(-2, 2)},
        {"width above 4096", plain(4097, 1)},
        {"height above 4096", plain(1, 4097)},
        {"huge width", plain(0x7FFFFFFF, 0x7FFFFFFF)},
        {"packed zero width", packed([](PackedFields* f) { f->width = 0; }, goodStream)},
        {"packed top-down", packed([](PackedFields* f) { f->height = -2; }, goodStream)},
        {"packed width above 4096", packed([](PackedFields* f) { f->width = 5000; }, goodStream)},
        {"image size below stride x height",
         packed([](PackedFields* f) { f->imageSize -= 2; }, goodStream)},
        {"index count too small", packed([](PackedFields* f) { f->indexCount -= 1; }, goodStream)},
        {"index count too large", packed([](PackedFields* f) { f->indexCount += 1; }, goodStream)},
        {"palette bytes beyond its entries",
         packed([](PackedFields* f) { f->paletteBytes = 2 * f->entries + 2; }, goodStream)},
        {"packed size beyond the buffer", tooLongStream},
        {"index beyond the palette", packed(none, {0x07, 0x01, 0x00, 0x01, 0x04})},
        {"index beyond an empty palette", packed(
                                              [](PackedFields* f) {
                                                  f->packed = 0;
                                                  f->entries = 0;
                                                  f->paletteBytes = 0;
                                              },
                                              Bytes(8, 0))},
        {"plain index stream beyond the palette",
         packed([](PackedFields* f) { f->packed = 0; }, {0, 1, 2, 3, 9, 0, 0, 0})},
        {"copy before the start", packed(none, {0x00, 0x02, 0x01, 0x01, 0x01, 0x03, 0x02})},
        {"copy at the very start", packed(none, {0x01, 0x01, 0x04})},
        {"copy of distance 0", packed(none, {0x02, 0x01, 0x01, 0x00, 0x02})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s;
        ASSERT_TRUE(s.Create(8, 8));
        ASSERT_TRUE(s.CreateGC());
        String name = String("case ") + c.name;
        EXPECT_FALSE(s.LoadFromBmpMemory(c.file.data(), c.file.size(), name));
        ExpectEmpty(s);
        std::vector<std::string> lines = LogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), LoadError(name.CStr()));
    }
    EXPECT_EQ(LogLines().size(), std::size(cases));
}

TEST_F(GfxBmpLoadTest, LargestSidesAreAccepted) {
    // Nothing but headers: the pixels are all missing, so all 0.
    Bytes file = PlainBmp(1, 1, {0});
    Put32(&file, 18, 4096);
    Put32(&file, 22, 2);
    Surface s;
    ASSERT_TRUE(s.LoadFromBmpMemory(file.data(), file.size()));
    EXPECT_EQ(s.Stride(), 8192);
    EXPECT_EQ(s.PixelAt(4095, 1), 0);

    std::vector<uint16_t> palette = {0x5555};
    Bytes stream;
    for (int i = 0; i < 4096 * 2 / 255 + 1; ++i) {
        stream.insert(stream.end(), {0xFF, 0x00});
    }
    Bytes packed = PackedBmp(Consistent(2, 4096, 1, true), palette, stream);
    ASSERT_TRUE(s.LoadFromBmpMemory(packed.data(), packed.size()));
    EXPECT_EQ(s.PixelAt(1, 4095), 0x5555);
    EXPECT_EQ(s.PixelAt(0, 0), 0x5555);
}

TEST_F(GfxBmpLoadTest, LargerImageSizeAndPaletteAreAccepted) {
    // S may exceed stride x height; a palette may be longer than 256 entries
    // (only the first 256 can be named) and shorter in bytes than its count.
    std::vector<uint16_t> palette(300, 0);
    palette[0] = 0x0F0F;
    palette[255] = 0xF0F0;
    PackedFields f = Consistent(2, 2, palette.size(), true);
    f.imageSize += 64;
    Bytes file = PackedBmp(f, palette, {0x02, 0x00, 0x02, 0xFF});
    Surface s;
    ASSERT_TRUE(s.LoadFromBmpMemory(file.data(), file.size()));
    EXPECT_EQ(Slots(s), (std::vector<uint16_t>{0x0F0F, 0x0F0F, 0xF0F0, 0xF0F0}));

    PackedFields g = Consistent(2, 2, 4, false);
    g.paletteBytes = 4;  // two of the four entries stored: the others are 0
    Bytes part = PackedBmp(g, {0x1111, 0x2222}, {0, 1, 2, 3});
    ASSERT_TRUE(s.LoadFromBmpMemory(part.data(), part.size()));
    EXPECT_EQ(Slots(s), (std::vector<uint16_t>{0x1111, 0x2222, 0, 0}));
}

}  // namespace
