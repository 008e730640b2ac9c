// The rectangle primitives and the colour to pixel rule.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "GfxTestSupport.h"
#include "gfx/Draw.h"

namespace {

using namespace gfxtest;

// Draws rectangles on a small surface and compares the set of changed pixels with a set worked out
// one pixel at a time. Canvas paints the background and makes the GC, the primitive under test
// draws in kInk, and Drawn collects what no longer equals kBack. The ink's pixel value must
// therefore differ from kBack, or drawn pixels would go unnoticed. Comparing whole sets catches
// stray pixels as well as missing ones.
constexpr uint16_t kBack = 0x1234;
constexpr Color kInk = 0xFFFFFF;

// A w x h surface filled with kBack, with a GC.
void Canvas(Surface* s, int w, int h) {
    // ASSERT ends only this helper, and the GC has to exist before a test passes GetGC() to a
    // primitive.
    ASSERT_TRUE(s->Create(w, h));
    ASSERT_TRUE(s->CreateGC());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s->Row(y)[x] = kBack;
        }
    }
}

using PixelSet = std::set<std::pair<int, int>>;

// The pixels that differ from the background.
PixelSet Drawn(const Surface& s) {
    PixelSet out;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.PixelAt(x, y) != kBack) {
                // A changed pixel must be exactly the ink, so a wrong colour fails here even when
                // its position is right.
                EXPECT_EQ(s.PixelAt(x, y), 0xFFFF);
                out.insert({x, y});
            }
        }
    }
    return out;
}

// Red and blue keep their top five bits and green its top six. 0x123456 gives 0x12 >> 3 = 2, 0x34
// >> 2 = 13 and 0x56 >> 3 = 10, packed as 0x1000 + 0x01A0 + 0x000A = 0x11AA. In 0x070307 each
// channel lies below its lowest kept bit, so the pixel is black.
TEST(GfxDrawTest, ColourKeepsTheTopBitsOfEachChannel) {
    struct Case {
        uint32_t color;
        uint16_t pixel;
    } cases[] = {{0xFFFFFF, 0xFFFF}, {0x000000, 0x0000}, {0xFF0000, 0xF800}, {0x00FF00, 0x07E0},
                 {0x0000FF, 0x001F}, {0x070307, 0x0000}, {0x123456, 0x11AA}};
    for (const Case& c : cases) {
        EXPECT_EQ(Color(c.color).ToPixel(), c.pixel) << std::hex << c.color;
    }
}

TEST(GfxDrawTest, DrawRectDrawsTheEdgesInsideTheSurface) {
    struct Case {
        int left, top, right, bottom;
    } cases[] = {
        {2, 3, 8, 7},        // inside
        {-3, 10, 5, 20},     // left edge off the surface
        {5, -2, 40, 12},     // top and right edges off
        {-5, -5, 100, 100},  // every edge off
        {4, 4, 4, 4},        // one pixel
        {6, 2, 3, 9},        // left > right: only the two columns
        {2, 9, 6, 4},        // top > bottom: only the two rows
        {7, 2, 7, 30},       // a vertical line through the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.left << "," << c.top << "," << c.right << "," << c.bottom);
        Surface s;
        Canvas(&s, 16, 24);
        EXPECT_TRUE(DrawRect(s.GetGC(), c.left, c.top, c.right, c.bottom, kInk));
        PixelSet expected;
        auto put = [&](int x, int y) {
            // Points outside are dropped one by one, never moved to the border. With every edge
            // off the surface the expected set is therefore empty, although the rectangle encloses
            // the whole canvas.
            if (x >= 0 && x < 16 && y >= 0 && y < 24) {
                expected.insert({x, y});
            }
        };
        // A reversed range makes its loop run zero times: for 6, 2, 3, 9 no row is expected, just
        // columns 6 and 3 from y 2 to 9, 16 pixels in all.
        for (int x = c.left; x <= c.right; ++x) {
            put(x, c.top);
            put(x, c.bottom);
        }
        for (int y = c.top; y <= c.bottom; ++y) {
            put(c.left, y);
            put(c.right, y);
        }
        EXPECT_EQ(Drawn(s), expected);
    }
}

TEST(GfxDrawTest, DrawRectExampleWithTheLeftEdgeOffScreen) {
    Surface s;
    Canvas(&s, 240, 320);
    DrawRect(s.GetGC(), -3, 10, 5, 20, kInk);
    PixelSet expected;
    // The rows start at x = 0, but x = 0 gets no column between them: the left edge belongs at -3
    // and is not drawn. That leaves 12 pixels in the rows and 9 more in column 5.
    for (int x = 0; x <= 5; ++x) {
        expected.insert({x, 10});
        expected.insert({x, 20});
    }
    for (int y = 10; y <= 20; ++y) {
        expected.insert({5, y});
    }
    EXPECT_EQ(Drawn(s), expected);
}

TEST(GfxDrawTest, FillRectFillsTheInclusiveRectangle) {
    struct Case {
        int left, top, right, bottom;
        int x0, y0, x1, y1;  // what is filled; x0 > x1 when nothing
    } cases[] = {
        {2, 3, 5, 9, 2, 3, 5, 9},         {4, 4, 4, 4, 4, 4, 4, 4},
        {3, 9, 6, 2, 1, 0, 0, 0},                                      // top > bottom: nothing
        {6, 2, 3, 9, 1, 0, 0, 0},                                      // left > right: nothing
        {-4, -4, 3, 2, 0, 0, 3, 2},                                    // parts outside are left out
        {10, 20, 40, 50, 10, 20, 15, 23}, {20, 0, 30, 5, 1, 0, 0, 0},  // wholly outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.left << "," << c.top << "," << c.right << "," << c.bottom);
        Surface s;
        Canvas(&s, 16, 24);
        EXPECT_TRUE(FillRect(s.GetGC(), c.left, c.top, c.right, c.bottom, kInk));
        PixelSet expected;
        // A case that fills nothing has x0 = 1 and x1 = 0, so the inner loop adds no pixel. Unlike
        // DrawRect, a reversed rectangle leaves no lines behind.
        for (int y = c.y0; y <= c.y1; ++y) {
            for (int x = c.x0; x <= c.x1; ++x) {
                expected.insert({x, y});
            }
        }
        EXPECT_EQ(Drawn(s), expected);
    }
}

TEST(GfxDrawTest, FillAllCoversEveryPixelAndNullTargetsDrawNothing) {
    Surface s;
    // An odd 7 x 5 makes 35 pixels, so a fill that wrote them in pairs would have to treat the
    // last one separately.
    Canvas(&s, 7, 5);
    EXPECT_TRUE(FillAll(s.GetGC(), 0x00FF00));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(s.PixelAt(x, y), 0x07E0);
        }
    }
    EXPECT_TRUE(FillAll(nullptr, kInk));
    EXPECT_TRUE(FillRect(nullptr, 0, 0, 3, 3, kInk));
    EXPECT_TRUE(DrawRect(nullptr, 0, 0, 3, 3, kInk));
    // A surface that was never created can still have a GC, so the primitives must cope with a
    // valid target of size zero as well as with null.
    Surface empty;
    ASSERT_TRUE(empty.CreateGC());
    EXPECT_TRUE(FillAll(empty.GetGC(), kInk));
    EXPECT_TRUE(DrawRect(empty.GetGC(), 0, 0, 3, 3, kInk));
}

}  // namespace
