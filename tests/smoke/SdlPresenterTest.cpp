// Frame placement, the RGB565 to XRGB8888 conversion, and what the
// presenter really leaves in a window drawn by SDL's software renderer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/SdlPresenter.h"

namespace platform::sdl {
namespace {

TEST(SdlPlaceFrame, LargestWholeScaleCentred) {
    struct Case {
        int outW, outH;
        FramePlacement expected;
    };
    const Case cases[] = {
        {240, 320, {0, 0, 240, 320, 1}},
        {720, 960, {0, 0, 720, 960, 3}},
        {1920, 1080, {600, 60, 720, 960, 3}},  // bars left and right
        {800, 1300, {40, 170, 720, 960, 3}},   // 4x would be 960 x 1280: too wide
        {479, 639, {119, 159, 240, 320, 1}},   // just short of 2x
        {480, 640, {0, 0, 480, 640, 2}},
        {120, 320, {0, 80, 120, 160, 0}},  // smaller than the frame: shrunk
        {240, 160, {60, 0, 120, 160, 0}},
        {0, 320, {0, 0, 0, 0, 0}},  // minimised
    };
    for (const Case& c : cases) {
        const FramePlacement p = PlaceFrame(c.outW, c.outH, 240, 320);
        EXPECT_EQ(p.x, c.expected.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(p.y, c.expected.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(p.w, c.expected.w) << c.outW << "x" << c.outH;
        EXPECT_EQ(p.h, c.expected.h) << c.outW << "x" << c.outH;
        EXPECT_EQ(p.scale, c.expected.scale) << c.outW << "x" << c.outH;
    }
}

TEST(SdlConvertFrame, WidensEveryChannelExactly) {
    struct Case {
        uint16_t rgb565;
        uint32_t rgb888;
    };
    const Case cases[] = {
        {0x0000, 0x000000}, {0xFFFF, 0xFFFFFF}, {0xF800, 0xFF0000},
        {0x07E0, 0x00FF00}, {0x001F, 0x0000FF}, {0x8410, 0x848284},  // the top bit of each channel
        {0x0821, 0x080408},                                          // the low bit of each channel
    };
    for (const Case& c : cases) {
        uint32_t out = 0;
        ConvertFrame(&c.rgb565, 2, 1, 1, 1, &out, 4);
        EXPECT_EQ(out & 0xFFFFFF, c.rgb888) << std::hex << c.rgb565;
    }
    // Every value: each channel's top bits repeated into its low bits.
    std::vector<uint16_t> all(65536);
    for (uint32_t v = 0; v < 65536; ++v) {
        all[v] = static_cast<uint16_t>(v);
    }
    std::vector<uint32_t> out(65536);
    ConvertFrame(all.data(), 256 * 2, 256, 256, 1, out.data(), 256 * 4);
    for (uint32_t v = 0; v < 65536; ++v) {
        const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
        const uint32_t expected =
            ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
        ASSERT_EQ(out[v] & 0xFFFFFF, expected) << std::hex << v;
    }
}

// Each source pixel becomes a scale x scale block, rows honour both
// pitches, and nothing beyond the frame is written.
TEST(SdlConvertFrame, EnlargesIntoBlocks) {
    for (int scale : {1, 2, 3, 4, 5}) {
        const int w = 5, h = 3;
        const int sourcePitch = 16;  // 8 pixels a row, 3 unused
        std::vector<uint16_t> source(8 * h, 0xFFFF);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                source[y * 8 + x] = static_cast<uint16_t>((x << 11) | (y << 5));
            }
        }
        const int targetPixels = w * scale + 2;  // padding at the end of each row
        std::vector<uint32_t> target(targetPixels * h * scale + 1, 0xDEADBEEF);
        ConvertFrame(source.data(), sourcePitch, w, h, scale, target.data(), targetPixels * 4);
        for (int ty = 0; ty < h * scale; ++ty) {
            for (int tx = 0; tx < targetPixels; ++tx) {
                const uint32_t got = target[ty * targetPixels + tx];
                if (tx >= w * scale) {
                    EXPECT_EQ(got, 0xDEADBEEF) << "padding, scale " << scale;
                    continue;
                }
                uint32_t expected = 0;
                ConvertFrame(&source[(ty / scale) * 8 + tx / scale], 2, 1, 1, 1, &expected, 4);
                ASSERT_EQ(got, expected) << "scale " << scale << " at " << tx << "," << ty;
            }
        }
        EXPECT_EQ(target.back(), 0xDEADBEEF);
    }
}

class SdlPresenterWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        presenter.Close();
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Open(int w, int h, Presenter::Scaling scaling) {
        window = SDL_CreateWindow("test", 0, 0, w, h, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_TRUE(presenter.Open(window, 240, 320, true, scaling));
    }
    // What the window shows at (x, y), read back from the renderer.
    uint32_t ShownAt(int x, int y) {
        uint32_t pixel = 0;
        SDL_Rect one{x, y, 1, 1};
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_XRGB8888, &pixel, 4), 0)
            << SDL_GetError();
        return pixel & 0xFFFFFF;
    }

    SDL_Window* window = nullptr;
    Presenter presenter;
};

// A frame whose four quadrants are red, green, blue and white, with its
// corner pixels marked, lands at 3x between black bars either way.
TEST_F(SdlPresenterWindow, ShowsTheFrameScaledBetweenBlackBars) {
    for (Presenter::Scaling scaling :
         {Presenter::Scaling::WhileConverting, Presenter::Scaling::ByRenderer}) {
        Open(800, 1000, scaling);
        EXPECT_TRUE(presenter.IsSoftware());
        std::vector<uint16_t> frame(240 * 320);
        for (int y = 0; y < 320; ++y) {
            for (int x = 0; x < 240; ++x) {
                const bool right = x >= 120, bottom = y >= 160;
                frame[y * 240 + x] = bottom ? (right ? 0xFFFF : 0x001F) : (right ? 0x07E0 : 0xF800);
            }
        }
        frame[0] = 0x0000;                // top left
        frame[319 * 240 + 239] = 0x0000;  // bottom right
        // Fill the whole window with something to see the bars painted.
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
        SDL_RenderClear(renderer);
        ASSERT_TRUE(presenter.Present(frame.data(), 480));

        const FramePlacement p = presenter.Placement();
        EXPECT_EQ(p.scale, 3);
        EXPECT_EQ(p.x, 40);
        EXPECT_EQ(p.y, 20);
        EXPECT_EQ(ShownAt(0, 0), 0x000000u);      // bar
        EXPECT_EQ(ShownAt(39, 500), 0x000000u);   // left bar
        EXPECT_EQ(ShownAt(760, 500), 0x000000u);  // right bar
        EXPECT_EQ(ShownAt(400, 999), 0x000000u);  // bottom bar
        EXPECT_EQ(ShownAt(40, 20), 0x000000u);    // the marked corner, 3 x 3
        EXPECT_EQ(ShownAt(42, 22), 0x000000u);
        EXPECT_EQ(ShownAt(43, 20), 0xFF0000u);
        EXPECT_EQ(ShownAt(40 + 359, 20 + 479), 0xFF0000u);
        EXPECT_EQ(ShownAt(40 + 360, 20), 0x00FF00u);
        EXPECT_EQ(ShownAt(40, 20 + 480), 0x0000FFu);
        EXPECT_EQ(ShownAt(40 + 719, 20 + 959 - 3), 0xFFFFFFu);
        EXPECT_EQ(ShownAt(40 + 719, 20 + 959), 0x000000u);
        presenter.Close();
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

}  // namespace
}  // namespace platform::sdl
