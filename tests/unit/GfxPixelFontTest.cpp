// The HUD's small print: glyphs where they belong with an outline drawn
// once around them, blending, and clipping at every edge of the surface;
// and every pixel of a text as a square-by-square drawing would give it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "gfx/Draw.h"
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

// A few glyphs as drawn on paper, five rows of three, '#' lit.
const char* GlyphRows(char c) {
    switch (c) {
        case '1':
            return ".#.##..#..#.###";
        case 'x':
            return "...#.#.#.#.#...";
        case 'A':
        case 'a':
            return ".#.#.#####.##.#";
        case '-':
            return "......###......";
        case ':':
            return "....#.....#....";
        default:
            return nullptr;  // left out, its advance kept
    }
}

// Whether the text's cell (column, row), counted from the glyphs' top-left
// corner, is lit.
bool Lit(const char* text, int column, int row) {
    if (row < 0 || row >= kPixelGlyphHeight || column < 0) {
        return false;
    }
    const int i = column / (kPixelGlyphWidth + 1);
    const int inGlyph = column % (kPixelGlyphWidth + 1);
    if (i >= static_cast<int>(std::strlen(text)) || inGlyph == kPixelGlyphWidth) {
        return false;
    }
    const char* rows = GlyphRows(text[i]);
    return rows != nullptr && rows[row * kPixelGlyphWidth + inGlyph] == '#';
}

// Each pixel on its own: its cell lit, or (with the outline) a neighbour
// of one of the eight around it lit; blended over what was there.
void DrawBySquares(Canvas* c, int x, int y, const char* text, uint16_t colour, int scale,
                   int opacity, bool outline, uint16_t shadow) {
    for (int py = 0; py < 20; ++py) {
        for (int px = 0; px < 40; ++px) {
            const int dx = px - x;
            const int dy = py - y;
            const int column = dx >= 0 ? dx / scale : (dx + 1) / scale - 1;
            const int row = dy >= 0 ? dy / scale : (dy + 1) / scale - 1;
            bool near = false;
            for (int r = row - 1; r <= row + 1; ++r) {
                for (int k = column - 1; k <= column + 1; ++k) {
                    near = near || Lit(text, k, r);
                }
            }
            uint16_t* pixel = c->surface.Row(py) + px;
            if (Lit(text, column, row)) {
                *pixel = opacity >= 64 ? colour : Blend(colour, *pixel, opacity);
            } else if (outline && near) {
                *pixel = opacity >= 64 ? shadow : Blend(shadow, *pixel, opacity);
            }
        }
    }
}

TEST(PixelFont, EveryPixelAsDrawnSquareBySquare) {
    struct Case {
        const char* text;
        int x, y, scale, opacity;
        bool outline;
    };
    const Case cases[] = {
        {"1", 10, 5, 1, 64, false},    {"1x1", 3, 4, 1, 64, true},
        {"A-a:", 1, 1, 2, 64, true},   {"x?1", -4, 2, 2, 40, true},
        {"::", 30, 12, 3, 64, true},   {"11111111111", -7, -2, 1, 20, true},
        {"-x-", 20, 15, 3, 64, false}, {"1A", 34, 16, 2, 9, true},
        {"", 5, 5, 2, 64, true},
    };
    for (const Case& k : cases) {
        Canvas drawn, expected;
        // A backdrop that changes pixel to pixel, so blending shows.
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                drawn.surface.Row(y)[x] = expected.surface.Row(y)[x] =
                    static_cast<uint16_t>(x * 1237 + y * 4099);
            }
        }
        const Color colour(0xFFD040);
        const Color shadow(0x301018);
        DrawPixelText(drawn.surface.GetGC(), k.x, k.y, k.text, colour, k.scale, k.opacity,
                      k.outline, shadow);
        DrawBySquares(&expected, k.x, k.y, k.text, colour.ToPixel(), k.scale, k.opacity, k.outline,
                      shadow.ToPixel());
        int wrong = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                wrong += drawn.At(x, y) != expected.At(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << '"' << k.text << "\" at " << k.x << "," << k.y << " scale "
                            << k.scale << " opacity " << k.opacity;
    }
}

}  // namespace
