// The bitmap writer: header fields of both layouts, round trips through the
// loader, the index-stream compressor, and a plain file read back by another
// program when one is installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "GfxTestSupport.h"
#include "gfx/BmpCodec.h"
#include "gfx/BmpWriter.h"
#include "util/Stream.h"

namespace {

using namespace gfxtest;

// Encodes generated 16-bit pictures and index data, then checks the result three ways: byte by
// byte against expected header offsets, by decoding it again with the loader or unpacker, and by
// having ImageMagick print it. Picture and View supply the input image, EncodeBmp or WriteBmp
// turns it into a file, and a Surface reads it back for comparison with the pixels that went in.
// The compressor is also tested alone, through PackIndices and Unpack. Random data comes from
// fixed seeds, so a failure repeats on the next run.
class GfxBmpWriterTest : public ScratchTest {};

// An image of w x h with the given number of distinct colours.
std::vector<uint16_t> Picture(int w, int h, int colours, std::mt19937* rng) {
    std::vector<uint16_t> palette(colours);
    for (int i = 0; i < colours; ++i) {
        // The cast wraps modulo 65536: entry 254 is 0xFEFE + 0x1084 = 0x10F82, stored as 0x0F82.
        palette[i] = static_cast<uint16_t>(i * 0x0101 + 0x0842 * (i % 3));
    }
    std::vector<uint16_t> out(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < out.size(); ++i) {
        // Mostly runs, with some noise, as sprites are.
        out[i] = (i > 0 && (*rng)() % 4 != 0) ? out[i - 1] : palette[(*rng)() % colours];
    }
    return out;
}

// The image only points into the vector, so the vector must outlive it and must not be resized
// meanwhile. Rows lie top first with no padding.
BmpImage View(const std::vector<uint16_t>& pixels, int w, int h) {
    BmpImage image;
    image.pixels = pixels.data();
    image.width = w;
    image.height = h;
    // Pitch counts pixels, not bytes: a 3-pixel row has pitch 3, although the file pads it to 8
    // bytes.
    image.pitch = w;
    return image;
}

std::vector<uint8_t> Unpack(const std::vector<uint8_t>& packed, size_t count,
                            bmp::UnpackResult* result) {
    std::vector<uint8_t> out(count, 0xEE);
    bmp::MemorySource source(packed.data(), packed.size());
    size_t produced = 0;
    *result = bmp::UnpackIndices(source, 0, packed.size(), out.data(), count, &produced);
    // Trimming to what was really produced makes a stream that ends early fail the caller's
    // comparison by size, instead of leaving 0xEE filler at the end.
    out.resize(produced);
    return out;
}

TEST_F(GfxBmpWriterTest, PlainFileIsAnOrdinaryBitfieldsBmp) {
    std::vector<uint16_t> pixels = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x1234};
    Bytes file;
    ASSERT_TRUE(EncodeBmp(View(pixels, 3, 2), BmpLayout::Plain, &file));
    // 66 is the 54 bytes of headers plus three 4-byte colour masks. Each row of 3 pixels takes 6
    // bytes, padded to 8, and there are two rows.
    ASSERT_EQ(file.size(), 66u + 8 * 2);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Get32(file, 2), file.size());
    EXPECT_EQ(Get32(file, 6), 0u);  // both reserved fields
    EXPECT_EQ(Get32(file, 10), 66u);
    EXPECT_EQ(Get32(file, 14), 40u);
    EXPECT_EQ(Get32(file, 18), 3u);
    EXPECT_EQ(Get32(file, 22), 2u);  // positive: bottom-up
    EXPECT_EQ(Get16(file, 26), 1u);
    EXPECT_EQ(Get16(file, 28), 16u);
    EXPECT_EQ(Get32(file, 30), 3u);  // bit fields
    EXPECT_EQ(Get32(file, 34), 16u);
    EXPECT_EQ(Get32(file, 54), 0xF800u);
    EXPECT_EQ(Get32(file, 58), 0x07E0u);
    EXPECT_EQ(Get32(file, 62), 0x001Fu);
    // Bottom row first, padded with zeros.
    EXPECT_EQ(Get16(file, 66), 0xFFFFu);
    // The bottom row's pixels fill bytes 66 to 71, so its padding starts at 72 and the top row at
    // 74.
    EXPECT_EQ(Get16(file, 72), 0u);
    EXPECT_EQ(Get16(file, 74), 0xF800u);
}

TEST_F(GfxBmpWriterTest, EveryLayoutRoundTripsThroughTheLoader) {
    std::mt19937 rng(1);
    struct Case {
        int w, h, colours;
    } cases[] = {{1, 1, 1}, {3, 2, 5}, {5, 7, 2}, {32, 32, 40}, {61, 33, 256}, {240, 3, 17}};
    for (const Case& c : cases) {
        std::vector<uint16_t> pixels = Picture(c.w, c.h, c.colours, &rng);
        for (BmpLayout layout : {BmpLayout::Plain, BmpLayout::Indexed, BmpLayout::Packed}) {
            SCOPED_TRACE(testing::Message()
                         << c.w << " x " << c.h << " layout " << static_cast<int>(layout));
            Bytes file;
            ASSERT_TRUE(EncodeBmp(View(pixels, c.w, c.h), layout, &file));
            Surface s;
            ASSERT_TRUE(s.LoadFromBmpMemory(file.data(), file.size()));
            EXPECT_EQ(PixelsOf(s), pixels);
            if (layout != BmpLayout::Plain) {
                // A non-zero value here sets the palettised layouts apart; the plain file has zero
                // in the same place.
                EXPECT_NE(Get16(file, 6), 0u);
                EXPECT_LE(Get32(file, 66), 256u);
                // Palette bytes must be twice the entry count, as each colour is a 16-bit value.
                EXPECT_EQ(Get32(file, 62), 2 * Get32(file, 66));
                EXPECT_EQ(Get16(file, 46), layout == BmpLayout::Packed ? 1u : 0u);
            }
        }
    }
}

TEST_F(GfxBmpWriterTest, WritesThroughStreamsAndFromSurfaces) {
    std::mt19937 rng(2);
    std::vector<uint16_t> pixels = Picture(9, 4, 12, &rng);
    Bytes expected;
    ASSERT_TRUE(EncodeBmp(View(pixels, 9, 4), BmpLayout::Packed, &expected));
    MemoryOutStream memory;
    ASSERT_TRUE(WriteBmp(memory, View(pixels, 9, 4), BmpLayout::Packed));
    EXPECT_EQ(memory.Bytes(), expected);

    // To a file and back, then from the loaded surface again.
    {
        // The stream is closed, and the close checked, before the loader opens the same file.
        FileOutStream out(GamePath("w.bmp"));
        ASSERT_TRUE(WriteBmp(out, View(pixels, 9, 4), BmpLayout::Packed));
        ASSERT_TRUE(out.Close());
    }
    Surface s;
    ASSERT_TRUE(s.LoadFromBmp(GamePath("w.bmp")));
    EXPECT_EQ(PixelsOf(s), pixels);
    Bytes again;
    ASSERT_TRUE(EncodeBmp(ImageOf(s), BmpLayout::Plain, &again));
    Surface t;
    ASSERT_TRUE(t.LoadFromBmpMemory(again.data(), again.size()));
    EXPECT_EQ(PixelsOf(t), pixels);
}

TEST_F(GfxBmpWriterTest, RefusesWhatTheLayoutsCannotHold) {
    std::vector<uint16_t> many(257);
    for (int i = 0; i < 257; ++i) {
        // Multiples of 3 up to 768 are all distinct, giving 257 colours, one more than a byte
        // index can name. The plain layout stores colours directly and takes the same image.
        many[i] = static_cast<uint16_t>(i * 3);
    }
    Bytes file;
    EXPECT_FALSE(EncodeBmp(View(many, 257, 1), BmpLayout::Packed, &file));
    EXPECT_FALSE(EncodeBmp(View(many, 257, 1), BmpLayout::Indexed, &file));
    EXPECT_TRUE(EncodeBmp(View(many, 257, 1), BmpLayout::Plain, &file));
    EXPECT_FALSE(EncodeBmp(View(many, 0, 1), BmpLayout::Plain, &file));
    EXPECT_FALSE(EncodeBmp(BmpImage{}, BmpLayout::Plain, &file));
    // One pixel past 4096, the largest side the loader accepts.
    std::vector<uint16_t> wide(4097);
    EXPECT_FALSE(EncodeBmp(View(wide, 4097, 1), BmpLayout::Plain, &file));
    Surface empty;
    EXPECT_FALSE(EncodeBmp(ImageOf(empty), BmpLayout::Plain, &file));
}

TEST_F(GfxBmpWriterTest, CompressorRoundTripsAndPacks) {
    std::mt19937 rng(4);
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        size_t maxPacked;  // 0: no bound beyond the worst case
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, 0});
    cases.push_back({"one byte", {9}, 3});
    // Runs cover at most 255 bytes at two bytes each: 10000 / 255 + 1 = 40 runs, so 80 bytes.
    cases.push_back({"one value", std::vector<uint8_t>(10000, 7), 2 * (10000 / 255 + 1)});
    std::vector<uint8_t> noise(5000);
    for (uint8_t& b : noise) {
        b = static_cast<uint8_t>(rng());
    }
    cases.push_back({"noise", noise, 0});
    std::vector<uint8_t> periodic(6000);
    for (size_t i = 0; i < periodic.size(); ++i) {
        periodic[i] = static_cast<uint8_t>((i * 37) % 11);
    }
    // Eleven literal bytes, then copies of 255 from 11 back.
    cases.push_back({"period 11", periodic, 13 + 3 * (6000 / 255 + 1)});
    std::vector<uint8_t> rows;  // 40-byte rows that repeat with small changes
    std::vector<uint8_t> row(40);
    for (uint8_t& b : row) {
        b = static_cast<uint8_t>(rng() % 4);
    }
    for (int r = 0; r < 200; ++r) {
        // Each row differs from the previous one in at most one byte, so copies from 40 back
        // should cover most of it. The bound asks for 2000 bytes or fewer out of 8000.
        row[rng() % 40] = static_cast<uint8_t>(rng() % 4);
        rows.insert(rows.end(), row.begin(), row.end());
    }
    cases.push_back({"sprite rows", rows, rows.size() / 4});
    std::vector<uint8_t> mixed;
    for (int i = 0; i < 3000; ++i) {
        int kind = static_cast<int>(rng() % 3);
        // Lengths up to 300 cross the 255 limit of a single command, so some stretches have to be
        // split.
        int n = 1 + static_cast<int>(rng() % 300);
        for (int k = 0; k < n; ++k) {
            mixed.push_back(kind == 0   ? static_cast<uint8_t>(rng())
                            : kind == 1 ? static_cast<uint8_t>(i)
                                        : (mixed.size() > 3 ? mixed[mixed.size() - 3] : 0));
        }
    }
    cases.push_back({"mixed", mixed, 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> packed = PackIndices(c.data.data(), c.data.size());
        bmp::UnpackResult result;
        // This call also fills in result, so it has to come before the check below.
        EXPECT_EQ(Unpack(packed, c.data.size(), &result), c.data);
        EXPECT_NE(result, bmp::UnpackResult::BadReference);
        // Never worse than literal blocks of 255.
        EXPECT_LE(packed.size(), c.data.size() + 2 * (c.data.size() / 255 + 1));
        if (c.maxPacked > 0) {
            EXPECT_LE(packed.size(), c.maxPacked);
        }
    }
}

// A plain file as another program reads it (ImageMagick's convert, when
// installed), with 5 and 6-bit channels widened by repeating their top bits.
TEST_F(GfxBmpWriterTest, AnotherProgramReadsThePlainFile) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "convert is not installed";
    }
    std::mt19937 rng(6);
    std::vector<uint16_t> pixels(7 * 5);
    for (uint16_t& p : pixels) {
        p = static_cast<uint16_t>(rng());
    }
    Bytes file;
    ASSERT_TRUE(EncodeBmp(View(pixels, 7, 5), BmpLayout::Plain, &file));
    WriteData("out.bmp", file);
    std::string command = "convert '" + (root / "Data" / "out.bmp").string() + "' txt:-";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256];
    int checked = 0;
    while (std::fgets(line, sizeof(line), pipe) != nullptr) {
        int x, y, r, g, b;
        // Lines that are not pixels, such as the leading comment line, do not yield five numbers
        // and are skipped.
        if (std::sscanf(line, "%d,%d: (%d,%d,%d)", &x, &y, &r, &g, &b) != 5) {
            continue;
        }
        uint16_t p = pixels[static_cast<size_t>(y) * 7 + x];
        int r5 = p >> 11, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
        // Repeating the top bits maps full scale to full scale: 31 becomes 248 | 7 = 255.
        EXPECT_EQ((r5 << 3) | (r5 >> 2), r) << x << "," << y;
        EXPECT_EQ((g6 << 2) | (g6 >> 4), g) << x << "," << y;
        EXPECT_EQ((b5 << 3) | (b5 >> 2), b) << x << "," << y;
        ++checked;
    }
    EXPECT_EQ(pclose(pipe), 0);
    // Without this count, output in which no line parsed would pass with nothing compared.
    EXPECT_EQ(checked, 35);
}

}  // namespace
