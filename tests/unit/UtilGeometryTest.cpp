// Rect, Vec2, Color and the 8.8 fixed-point conversions.
#include <gtest/gtest.h>

#include "util/Geometry.h"

namespace {

// Checks the small value types of the geometry header with fixed numbers: rectangles that sort
// their corners and include their edges, float vectors, colours packed into 16-bit pixels, and
// conversion to and from 8.8 fixed point. The tests are independent of each other.
TEST(UtilGeometry, RectCornersInAnyOrder) {
    const Rect r(200, 256, 15, 62);
    EXPECT_EQ(r, Rect(15, 62, 200, 256));
    EXPECT_EQ(r, Rect(15, 256, 200, 62));
    EXPECT_EQ(r.Left(), 15);
    EXPECT_EQ(r.Top(), 62);
    EXPECT_EQ(r.Right(), 200);
    EXPECT_EQ(r.Bottom(), 256);
    // Both edges count, hence the extra one: 200 - 15 + 1 = 186 and 256 - 62 + 1 = 195.
    EXPECT_EQ(r.Width(), 186);
    EXPECT_EQ(r.Height(), 195);
    EXPECT_EQ(Rect(15, 61, 210, 80).Width(), 196);
    EXPECT_EQ(Rect(15, 61, 210, 80).Height(), 20);
    // A default Rect is therefore the single pixel at 0,0 and not an empty area.
    EXPECT_EQ(Rect(), Rect(0, 0, 0, 0));
}

TEST(UtilGeometry, RectContainsItsEdges) {
    const Rect r(10, 20, 30, 40);
    struct Case {
        int x, y;
        bool inside;
    };
    // The four corners and the centre are inside; one pixel beyond each side is outside.
    const Case cases[] = {
        {10, 20, true}, {30, 40, true},  {10, 40, true},  {30, 20, true},  {20, 30, true},
        {9, 30, false}, {31, 30, false}, {20, 19, false}, {20, 41, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(Point(c.x, c.y)), c.inside) << c.x << "," << c.y;
    }
    const Rect pixel(5, 5, 5, 5);
    EXPECT_EQ(pixel.Width(), 1);
    EXPECT_EQ(pixel.Height(), 1);
    EXPECT_TRUE(pixel.Contains(Point(5, 5)));
    EXPECT_FALSE(pixel.Contains(Point(5, 6)));
    EXPECT_FALSE(pixel.Contains(Point(4, 5)));
}

TEST(UtilGeometry, Vec2Arithmetic) {
    Vec2 a(1.5f, -2.0f);
    a += Vec2(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(a.x, 2.0f);
    EXPECT_FLOAT_EQ(a.y, -1.0f);
    const Vec2 d = Vec2(3.0f, 4.0f) - Vec2(1.0f, 6.0f);
    EXPECT_FLOAT_EQ(d.x, 2.0f);
    EXPECT_FLOAT_EQ(d.y, -2.0f);
    const Vec2 s1 = d * 0.5f;
    // The factor may stand on either side of the vector.
    const Vec2 s2 = 0.5f * d;
    EXPECT_FLOAT_EQ(s1.x, 1.0f);
    EXPECT_FLOAT_EQ(s2.y, -1.0f);
    EXPECT_FLOAT_EQ((a + d).x, 4.0f);
}

TEST(UtilGeometry, ColorValueAndPixel) {
    EXPECT_EQ(Color(0x12, 0x34, 0x56).value, 0x123456u);
    EXPECT_TRUE(Color(0xFF, 0, 0) == Color(0xFF0000u));
    EXPECT_TRUE(Color(0xFF, 0, 0) != Color(0xFF0001u));
    struct Case {
        uint32_t rgb;
        uint16_t pixel;
    };
    // Red keeps its top 5 bits, green 6 and blue 5, and the rest is cut off, not rounded. So
    // 0x070307 falls to 0, while 0x080408 sets the lowest bit of each part: 0x0800 + 0x0020 +
    // 0x0001 = 0x0821.
    const Case cases[] = {
        {0xFFFFFF, 0xFFFF}, {0x000000, 0x0000}, {0xFF0000, 0xF800}, {0x00FF00, 0x07E0},
        {0x0000FF, 0x001F}, {0x070307, 0x0000}, {0x080408, 0x0821},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color(c.rgb).ToPixel(), c.pixel) << std::hex << c.rgb;
    }
}

TEST(UtilGeometry, FixedPoint) {
    struct Case {
        float f;
        int32_t fixed;
    };
    // Negative values do not mirror positive ones: 1.5 gives 384 but -1.5 gives -383. This matches
    // adding a half after scaling by 256 and cutting toward zero, as -384 + 0.5 = -383.5.
    const Case cases[] = {
        {1.5f, 384}, {-1.5f, -383}, {0.0f, 0}, {1.0f, 256}, {-0.001f, 0}, {0.002f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToFixed(c.f), c.fixed) << c.f;
    }
    EXPECT_FLOAT_EQ(FixedToFloat(384), 1.5f);
    EXPECT_FLOAT_EQ(FixedToFloat(-256), -1.0f);
    EXPECT_FLOAT_EQ(FixedToFloat(1), 0.00390625f);
}

}  // namespace
