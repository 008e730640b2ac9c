// Surface creation, release, rows addressed bottom-up, and the GC.
#include <gtest/gtest.h>

#include "GfxTestSupport.h"
#include "gfx/Surface.h"

namespace {

using namespace gfxtest;

// Creates surfaces of good and bad sizes and checks their layout in memory, what a failure leaves
// behind and how long a GC lives. The scratch fixture is needed because failures are also checked
// through the log. Create drops the previous pixels and GC whether or not it succeeds, so a GC has
// to be made again after it.
class GfxSurfaceTest : public ScratchTest {};

TEST_F(GfxSurfaceTest, CreateUsesTwiceTheWidthAsStride) {
    struct Case {
        int width, height, stride;
    } cases[] = {{3, 5, 6}, {4, 1, 8}, {240, 320, 480}, {120, 160, 240}};
    for (const Case& c : cases) {
        Surface s;
        ASSERT_TRUE(s.Create(c.width, c.height));
        // Rows are not padded to four bytes: a width of 3 gives a stride of 6, where a bitmap file
        // row would take 8.
        EXPECT_EQ(s.Width(), c.width);
        EXPECT_EQ(s.Height(), c.height);
        EXPECT_EQ(s.Stride(), c.stride);
        EXPECT_NE(static_cast<const Surface&>(s).Pixels(), nullptr);
        EXPECT_EQ(s.GetGC(), nullptr);
    }
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(GfxSurfaceTest, RowsAreStoredBottomUp) {
    Surface s;
    ASSERT_TRUE(s.Create(3, 4));
    uint8_t* p = s.Pixels();
    // Each byte holds its own offset, so a pixel value tells where it was read. With stride 6 and
    // height 4, (1, 1) lies at 2 x 6 + 2 = 14 and reads bytes 14 and 15, low byte first.
    for (int i = 0; i < s.Stride() * s.Height(); ++i) {
        p[i] = static_cast<uint8_t>(i);
    }
    // (0, 0) is the first two bytes of the last row in memory; (x, y) lies at
    // (height - 1 - y) x stride + 2 x.
    EXPECT_EQ(s.PixelAt(0, 0), (19 << 8) | 18);
    EXPECT_EQ(s.PixelAt(2, 3), (5 << 8) | 4);
    EXPECT_EQ(s.PixelAt(1, 1), (15 << 8) | 14);
    EXPECT_EQ(s.Row(3), reinterpret_cast<uint16_t*>(p));
}

TEST_F(GfxSurfaceTest, BadSizesFailWithTheLogLineAndLeaveItEmpty) {
    struct Case {
        int width, height;
    } cases[] = {{0, 4}, {4, 0}, {-1, 4}, {4, -1}, {1 << 20, 1 << 20}, {INT32_MAX, 2}};
    for (const Case& c : cases) {
        Surface s;
        // Starting from a working surface with a GC proves that the failing Create clears the old
        // contents too.
        ASSERT_TRUE(s.Create(2, 2));
        ASSERT_TRUE(s.CreateGC());
        EXPECT_FALSE(s.Create(c.width, c.height)) << c.width << " x " << c.height;
        ExpectEmpty(s);
    }
    std::vector<std::string> lines = LogLines();
    // One line per case is expected, since the successful 2 x 2 creations log nothing.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (const std::string& line : lines) {
        EXPECT_EQ(line, "Error : Create Bitmap failed at Surface::Create");
    }
}

TEST_F(GfxSurfaceTest, GCLifecycle) {
    Surface s;
    ASSERT_TRUE(s.Create(4, 4));
    ASSERT_TRUE(s.CreateGC());
    GC* first = s.GetGC();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSurface(), &s);
    // The pointer in first is not used after this call; GetGC() has to be asked again.
    ASSERT_TRUE(s.CreateGC());  // replaces the old one
    ASSERT_NE(s.GetGC(), nullptr);
    EXPECT_EQ(s.GetGC()->surface, &s);
    s.ReleaseGC();
    EXPECT_EQ(s.GetGC(), nullptr);
    // Releasing twice must do no harm, for the GC here and for the whole surface at the end.
    s.ReleaseGC();

    // Creating again releases the GC too.
    ASSERT_TRUE(s.CreateGC());
    ASSERT_TRUE(s.Create(2, 2));
    EXPECT_EQ(s.GetGC(), nullptr);

    ASSERT_TRUE(s.CreateGC());
    s.Release();
    EXPECT_EQ(s.GetGC(), nullptr);
    EXPECT_EQ(s.Width(), 0);
    EXPECT_EQ(static_cast<const Surface&>(s).Pixels(), nullptr);
    s.Release();
}

}  // namespace
