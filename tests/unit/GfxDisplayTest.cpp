// The display: back buffer sizes, failures with their log lines, clearing,
// drawing through the back buffer, and presentation with pitches and pixel
// doubling on the headless frame buffer.
#include <gtest/gtest.h>

#include "GfxTestSupport.h"
#include "gfx/Draw.h"
#include "gfx/Gf2D.h"

namespace {

using namespace gfxtest;

// Creates a Gf2D on a headless window, draws into its back buffer and compares the frame buffer
// that Present writes. The fixture supplies the window and, for tests that look at the frame,
// opens the display and copies its properties into the Gf2D. Present takes its pitches from that
// copy, so a test that changes them must do so after OpenDisplay and before Present. Log checks
// read the scratch folder of the running test, and the exact frame counts rely on ScratchTest
// resetting the headless platform in TearDown.
intptr_t Proc(platform::Window, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

class GfxDisplayTest : public ScratchTest {
protected:
    // A function that returns a value cannot use ASSERT, so a null window is recorded as a failure
    // and still handed back; Create then refuses it.
    platform::Window OpenWindow(int width = 240, int height = 320) {
        platform::Window w = platform::CreateGameWindow("Class", "Title", width, height, Proc);
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Opens the frame buffer as the application does.
    static void OpenDisplay(platform::Window window, Gf2D* display) {
        // If the open fails, ASSERT leaves this helper early and the display keeps the properties
        // it had.
        ASSERT_TRUE(platform::OpenDisplay(window));
        display->properties = platform::GetDisplayProperties();
    }
};

TEST_F(GfxDisplayTest, BackBufferHasTheClientSizeOrHalfOfIt) {
    platform::Window window = OpenWindow();
    struct Case {
        int doubling, width, height, stride;
    } cases[] = {{0, 240, 320, 480}, {1, 120, 160, 240}};
    for (const Case& c : cases) {
        Gf2D display;
        // Doubling halves both sides, so 240 x 320 becomes 120 x 160 and, at two bytes a pixel,
        // the stride falls from 480 to 240.
        ASSERT_TRUE(display.Create(window, c.doubling));
        EXPECT_EQ(display.window, window);
        EXPECT_EQ(display.pixelDoubling, c.doubling);
        EXPECT_EQ(display.backBuffer.Width(), c.width);
        EXPECT_EQ(display.backBuffer.Height(), c.height);
        EXPECT_EQ(display.backBuffer.Stride(), c.stride);
        ASSERT_NE(display.backBuffer.GetGC(), nullptr);
        // The GC must refer to the display's own member; bound to another surface, drawing would
        // never reach what Present shows.
        EXPECT_EQ(display.backBuffer.GetGC()->surface, &display.backBuffer);
    }
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(GfxDisplayTest, FailuresAreLoggedAndReleaseEverything) {
    Gf2D display;
    EXPECT_FALSE(display.Create(nullptr, 0));
    EXPECT_EQ(display.window, nullptr);
    EXPECT_EQ(display.backBuffer.Width(), 0);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Error : GetDC failed at Gf2D::Create"});

    // A 1 x 1 client area halved leaves no back buffer to make.
    platform::Window window = OpenWindow(1, 1);
    // This success comes first so that the failing call below has a window, a DC and a buffer to
    // let go of.
    ASSERT_TRUE(display.Create(window, 0));
    EXPECT_FALSE(display.Create(window, 1));
    EXPECT_EQ(display.window, nullptr);
    EXPECT_EQ(display.windowDC, nullptr);
    EXPECT_EQ(display.backBuffer.Width(), 0);
    EXPECT_EQ(display.backBuffer.GetGC(), nullptr);
    // LogLines returns the whole log, so the line from the null window comes back first. The
    // surface then reports its own failure before the display adds that it has no back buffer.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Error : GetDC failed at Gf2D::Create",
                              "Error : Create Bitmap failed at Surface::Create",
                              "Error : Create back buffer failed at Gf2D::Create",
                          }));
}

TEST_F(GfxDisplayTest, ReleaseIsHarmlessWhenEmptyOrRepeated) {
    Gf2D display;
    EXPECT_TRUE(display.Release());
    ASSERT_TRUE(display.Create(OpenWindow(), 0));
    EXPECT_TRUE(display.Release());
    EXPECT_EQ(display.window, nullptr);
    EXPECT_EQ(display.backBuffer.Width(), 0);
    EXPECT_TRUE(display.Release());
    // With no window and no pixels, both calls have nothing to do and count that as success, so
    // callers need no check after Release.
    EXPECT_TRUE(display.Clear());
    EXPECT_TRUE(display.Present());
}

TEST_F(GfxDisplayTest, ClearBlackensTheWholeBuffer) {
    Gf2D display;
    ASSERT_TRUE(display.Create(OpenWindow(), 0));
    uint8_t* p = display.backBuffer.Pixels();
    // The buffer is 480 x 320 = 153600 bytes. Filling it with a non-zero value first means memory
    // that was already black cannot pass for a working Clear.
    std::fill(p, p + 480 * 320, 0xA5);
    EXPECT_TRUE(display.Clear());
    EXPECT_TRUE(std::all_of(p, p + 480 * 320, [](uint8_t b) { return b == 0; }));
}

TEST_F(GfxDisplayTest, DrawingGoesToTheBackBuffer) {
    Gf2D display;
    ASSERT_TRUE(display.Create(OpenWindow(), 0));
    display.Clear();
    Surface sprite;
    ASSERT_TRUE(sprite.Create(4, 3));
    Pattern(&sprite, 40);
    // 0xF81F is the 16-bit form of 0xFF00FF, the key colour given to Draw below. It lands on (10 +
    // 1, 20 + 1), which must stay black.
    sprite.Row(1)[1] = 0xF81F;
    display.Draw(sprite, 10, 20, 1, 0xFF00FF, 0, 1.0f);
    // Here the key is switched off, so the same magenta pixel is copied to (100, 200). The 2 x 2
    // part ends at (101, 201), which leaves (102, 202) black.
    display.DrawPart(sprite, 1, 1, 2, 2, 100, 200, 0, 0, 0, 1.0f);
    // Right and bottom are inclusive: (52, 61) is filled and (53, 61) is not.
    display.FillRect(50, 60, 52, 61, 0xFFFFFF);
    display.DrawRect(0, 0, 239, 319, 0x0000FF);
    const Surface& back = display.backBuffer;
    EXPECT_EQ(back.PixelAt(10, 20), sprite.PixelAt(0, 0));
    EXPECT_EQ(back.PixelAt(13, 22), sprite.PixelAt(3, 2));
    EXPECT_EQ(back.PixelAt(11, 21), 0);  // the key pixel
    EXPECT_EQ(back.PixelAt(100, 200), 0xF81F);
    EXPECT_EQ(back.PixelAt(101, 201), sprite.PixelAt(2, 2));
    EXPECT_EQ(back.PixelAt(102, 202), 0);
    EXPECT_EQ(back.PixelAt(52, 61), 0xFFFF);
    EXPECT_EQ(back.PixelAt(53, 61), 0);
    EXPECT_EQ(back.PixelAt(239, 100), 0x001F);
}

TEST_F(GfxDisplayTest, PresentCopiesTopLineFirst) {
    platform::Window window = OpenWindow();
    Gf2D display;
    ASSERT_TRUE(display.Create(window, 0));
    OpenDisplay(window, &display);
    // Pitches are in bytes: 2 to the next pixel and 240 x 2 = 480 to the next line, which is why
    // the loop below can index 16-bit pixels with y * 240 + x.
    ASSERT_EQ(display.properties.cbxPitch, 2);
    ASSERT_EQ(display.properties.cbyPitch, 480);
    // The back buffer keeps its bottom row first in memory, so a straight block copy would show
    // the picture upside down. The pattern differs between top and bottom, 7 at (0, 0) and 16454
    // at (0, 319), and would reveal it.
    Pattern(&display.backBuffer, 7);
    EXPECT_TRUE(display.Present());
    EXPECT_EQ(platform::headless::FramesPresented(), 1);
    const uint16_t* frame = platform::headless::FramePixels();
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            ASSERT_EQ(frame[y * 240 + x], display.backBuffer.PixelAt(x, y)) << x << "," << y;
        }
    }
}

TEST_F(GfxDisplayTest, PresentFollowsThePitches) {
    // A frame buffer whose lines run down the memory: pixel (c, r) at
    // r x 2 + c x 640.
    platform::Window window = OpenWindow();
    Gf2D display;
    ASSERT_TRUE(display.Create(window, 0));
    OpenDisplay(window, &display);
    // These replace what OpenDisplay stored. The turned layout still fits the same memory: pixel
    // (239, 319) falls on index 319 + 239 x 320 = 76799, the last of 76800.
    display.properties.cbxPitch = 640;
    display.properties.cbyPitch = 2;
    Pattern(&display.backBuffer, 99);
    display.Present();
    const uint16_t* frame = platform::headless::FramePixels();
    for (int r = 0; r < 320; ++r) {
        for (int c = 0; c < 240; ++c) {
            ASSERT_EQ(frame[r + c * 320], display.backBuffer.PixelAt(c, r)) << c << "," << r;
        }
    }
}

TEST_F(GfxDisplayTest, PixelDoublingShowsEachPixelAsABlock) {
    platform::Window window = OpenWindow();
    Gf2D display;
    ASSERT_TRUE(display.Create(window, 1));
    OpenDisplay(window, &display);
    Pattern(&display.backBuffer, 3);
    display.Present();
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            // Integer division maps a 2 x 2 block to one source pixel: x 238 and 239 with y 318
            // and 319 all show (119, 159), the last pixel of the back buffer.
            ASSERT_EQ(platform::headless::FramePixel(x, y),
                      display.backBuffer.PixelAt(x / 2, y / 2))
                << x << "," << y;
        }
    }
}

TEST_F(GfxDisplayTest, PresentStaysInsideASmallerFrameBuffer) {
    // A client area larger than the frame buffer must not write past it.
    platform::Window window = OpenWindow(300, 400);
    Gf2D display;
    ASSERT_TRUE(display.Create(window, 0));
    OpenDisplay(window, &display);
    Pattern(&display.backBuffer, 5);
    display.Present();
    // The last pixel of the 240 x 320 frame must still come from the same position in the 300 x
    // 400 buffer, so the picture is cut off at the right and bottom, not scaled.
    EXPECT_EQ(platform::headless::FramePixel(239, 319), display.backBuffer.PixelAt(239, 319));
}

TEST_F(GfxDisplayTest, PresentWithoutAFrameBufferCopiesNothing) {
    Gf2D display;
    ASSERT_TRUE(display.Create(OpenWindow(), 0));
    // The properties are read without opening the display first. Present still reports success,
    // but no frame is counted.
    display.properties = platform::GetDisplayProperties();
    EXPECT_TRUE(display.Present());
    EXPECT_EQ(platform::headless::FramesPresented(), 0);
}

}  // namespace
