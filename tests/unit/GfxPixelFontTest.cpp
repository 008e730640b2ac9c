// The HUD's small print: glyphs where they belong with an outline drawn
// once around them, blending, and clipping at every edge of the surface.
#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/PixelFont.h"
#include "gfx/Surface.h"

namespace {

constexpr uint16_t kBack = 0x0010;

struct Canvas {
    Canvas() {
        EXPECT_TRUE(surface.Create(40, 20));
        EXPECT_TRUE(surface.CreateGC());
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                surface.Row(y)[x] = kBack;
            }
        }
    }
    uint16_t At(int x, int y) const { return surface.PixelAt(x, y); }
    int Count(uint16_t colour) const {
        int n = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                n += At(x, y) == colour ? 1 : 0;
            }
        }
        return n;
    }
    Surface surface;
};

TEST(PixelFont, AGlyphWithItsOutline) {
    Canvas c;
    const uint16_t white = Color(0xFFFFFF).ToPixel();
    // "1": .#. / ##. / .#. / .#. / ### at scale 2 from (10, 5).
    DrawPixelText(c.surface.GetGC(), 10, 5, "1", Color(0xFFFFFF), 2, 64, true, Color(0));
    EXPECT_EQ(c.Count(white), 8 * 4);
    EXPECT_EQ(c.At(12, 5), white);   // the top's middle square
    EXPECT_EQ(c.At(10, 5), 0x0000);  // beside it: outline
    EXPECT_EQ(c.At(10, 13), white);  // the foot runs the whole width
    EXPECT_EQ(c.At(10, 3), 0x0000);  // up and left of the top square
    EXPECT_EQ(c.At(8, 3), kBack);    // two squares out: untouched
    EXPECT_EQ(c.At(18, 15), kBack);
    EXPECT_EQ(PixelTextWidth("1", 2), 6);
    EXPECT_EQ(PixelTextWidth("12", 2), 14);
}

TEST(PixelFont, BlendingAndClippingAtEveryEdge) {
    Canvas c;
    DrawPixelText(c.surface.GetGC(), 0, 0, "8", Color(0xFFFFFF), 1, 32);
    const uint16_t half = c.At(0, 0);
    EXPECT_NE(half, kBack);
    EXPECT_NE(half, 0xFFFF);
    // Far off every side: nothing drawn. Across every edge and longer
    // than is drawn: clipped (the sanitizer builds watch the writes).
    const int before = c.Count(kBack);
    const int farOff[][2] = {{-1000, 5}, {5, 1000}, {1000, 0}, {0, -1000}};
    for (const auto& spot : farOff) {
        DrawPixelText(c.surface.GetGC(), spot[0], spot[1], "8", Color(0xFFFFFF), 3, 64, true,
                      Color(0));
    }
    EXPECT_EQ(c.Count(kBack), before);
    const int across[][2] = {{-5, -3}, {38, 17}, {-100, 5}, {39, 19}};
    for (const auto& spot : across) {
        DrawPixelText(c.surface.GetGC(), spot[0], spot[1], "88888888888888888888888888888888888888",
                      Color(0xFFFFFF), 3, 64, true, Color(0));
    }
    EXPECT_EQ(c.At(39, 0), 0xFFFF) << "a text from the left reaches the right edge";
    DrawPixelText(nullptr, 0, 0, "8", Color(0xFFFFFF), 1);
}

}  // namespace
