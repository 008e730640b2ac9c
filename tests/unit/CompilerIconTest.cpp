// zdc icons: the art is placed on its square by whole factors only, and the
// ship drawn from the built collection keeps its dark outline while the
// ground around it becomes transparent.
#include <gtest/gtest.h>

#include <string>

#include "Icons.h"

namespace {

// A 4 x 2 picture whose pixels are their own numbers, so each one can be
// traced to where it lands.
Image Numbered() {
    Image art(4, 2);
    for (int i = 0; i < 8; ++i) {
        art.pixels[i] = 0xFF000000u | uint32_t(i + 1);
    }
    return art;
}

TEST(CompilerIcon, ArtIsScaledByWholeFactorsAndCentred) {
    struct Case {
        int size;
        int left, top, factor;  // where the art lands, and each pixel's block
        bool reduced;           // every other pixel only
    } cases[] = {
        {4, 0, 1, 1, false},   // fits as it is: centred vertically
        {6, 1, 2, 1, false},   // no 1.5 times: the same pixels, centred
        {8, 0, 2, 2, false},   // doubled
        {13, 0, 3, 3, false},  // three times, the odd pixel left over
        {2, 0, 0, 1, true},    // too big: halved, the top-left pixel of each block
    };
    const Image art = Numbered();
    for (const Case& c : cases) {
        const Image icon = FitIcon(art, c.size);
        ASSERT_EQ(icon.width, c.size);
        ASSERT_EQ(icon.height, c.size);
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                uint32_t want = 0;
                const int ax = (x - c.left) / c.factor, ay = (y - c.top) / c.factor;
                const int w = c.reduced ? 2 : 4 * c.factor, h = c.reduced ? 1 : 2 * c.factor;
                if (x >= c.left && y >= c.top && x < c.left + w && y < c.top + h) {
                    want = c.reduced ? art.At(ax * 2, ay * 2) : art.At(ax, ay);
                }
                EXPECT_EQ(icon.At(x, y), want) << "size " << c.size << " at " << x << ", " << y;
            }
        }
    }
}

TEST(CompilerIcon, ShipStandsOnTransparentGroundWithItsOutline) {
    Image art;
    std::string error;
    ASSERT_TRUE(DrawShipIcon(std::string(ZARNOTH_GAME_DIR) + "/Data", &art, &error)) << error;
    ASSERT_EQ(art.width, 32);
    ASSERT_EQ(art.height, 32);
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
        EXPECT_EQ(AlphaOf(art.At(x, y)), 0) << x << ", " << y;
    }
    // Nearly black on both grounds is the ship's outline, not ground.
    int opaque = 0, outline = 0;
    for (uint32_t p : art.pixels) {
        if (AlphaOf(p) == 0) {
            EXPECT_EQ(p, 0u);
            continue;
        }
        EXPECT_EQ(AlphaOf(p), 255);
        ++opaque;
        outline += (p & 0xF0F0F0u) == 0;
    }
    EXPECT_EQ(AlphaOf(art.At(16, 16)), 255);
    EXPECT_GT(opaque, 32 * 32 / 3);
    EXPECT_GT(outline, 32);
}

}  // namespace
