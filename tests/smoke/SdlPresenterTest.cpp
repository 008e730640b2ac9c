// Frame placement, the RGB565 to XRGB8888 conversion in every instruction
// set, and what the presenter really leaves in a window's pixels by each
// of its routes on SDL's software side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/SdlConvert.h"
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

// The instruction sets this processor runs, narrowest first.
std::vector<ConvertIsa> IsasHere() {
    std::vector<ConvertIsa> isas;
    for (ConvertIsa isa : {ConvertIsa::Plain, ConvertIsa::Sse2, ConvertIsa::Avx2}) {
        if (isa <= BestConvertIsa()) {
            isas.push_back(isa);
        }
    }
    return isas;
}

// Each channel's top bits repeated into its low bits, under an opaque top
// byte.
uint32_t Widened(uint32_t v) {
    const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
    return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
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
}

// Every colour, at every scale the vector forms write from registers and
// one beyond, in rows of an odd width that leaves a tail after the last
// whole vector: each instruction set gives the plain form's bits, and the
// plain form gives the widened colour in a scale x scale block.
TEST(SdlConvertFrame, EveryInstructionSetGivesThePlainBitsForEveryColour) {
    constexpr int kWidth = 251;  // 15 x 16 + 11
    constexpr int kHeight = (65536 + kWidth - 1) / kWidth;
    std::vector<uint16_t> source(kWidth * kHeight);
    for (size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<uint16_t>(i);  // past 65535 the colours start again
    }
    // Rows with room after each in the target, at every scale; and at 1x
    // also packed, which is converted as one long row.
    struct Layout {
        int scale, room;
    };
    std::vector<Layout> layouts = {{1, 0}};
    for (int scale = 1; scale <= 9; ++scale) {
        layouts.push_back({scale, 3});
    }
    for (const auto [scale, room] : layouts) {
        const int targetPixels = kWidth * scale + room;
        const size_t size = static_cast<size_t>(targetPixels) * kHeight * scale;
        std::vector<uint32_t> plain(size, 0xDEADBEEF);
        ConvertFrameWith(ConvertIsa::Plain, source.data(), kWidth * 2, kWidth, kHeight, scale,
                         plain.data(), targetPixels * 4);
        for (int ty = 0; ty < kHeight * scale; ++ty) {
            for (int tx = 0; tx < targetPixels; ++tx) {
                const uint32_t got = plain[static_cast<size_t>(ty) * targetPixels + tx];
                const uint32_t expected = tx < kWidth * scale
                                              ? Widened(source[(ty / scale) * kWidth + tx / scale])
                                              : 0xDEADBEEF;  // beyond the row: untouched
                ASSERT_EQ(got, expected) << "scale " << scale << " at " << tx << "," << ty;
            }
        }
        for (ConvertIsa isa : IsasHere()) {
            std::vector<uint32_t> out(size, 0xDEADBEEF);
            ConvertFrameWith(isa, source.data(), kWidth * 2, kWidth, kHeight, scale, out.data(),
                             targetPixels * 4);
            ASSERT_TRUE(out == plain)
                << "instruction set " << static_cast<int>(isa) << ", scale " << scale;
        }
    }
}

// Short rows put every length of tail after the vectors (none to fifteen
// pixels) and rows shorter than one vector; the source pitch skips unused
// pixels at the end of each row.
TEST(SdlConvertFrame, OddWidthsAndPitchesMatchThePlainForm) {
    constexpr int kRows = 3;
    for (int width = 1; width <= 40; ++width) {
        const int sourcePixels = width + 5;
        std::vector<uint16_t> source(sourcePixels * kRows, 0xFFFF);
        for (int i = 0; i < sourcePixels * kRows; ++i) {
            source[i] = static_cast<uint16_t>(i * 40503u + width * 977u);
        }
        for (int scale : {1, 2, 3, 5, 8, 9}) {
            const int targetPixels = width * scale + 1;
            const size_t size = static_cast<size_t>(targetPixels) * kRows * scale;
            std::vector<uint32_t> plain(size, 0x12345678);
            ConvertFrameWith(ConvertIsa::Plain, source.data(), sourcePixels * 2, width, kRows,
                             scale, plain.data(), targetPixels * 4);
            EXPECT_EQ(plain[targetPixels - 1], 0x12345678u) << "width " << width;
            EXPECT_EQ(plain[targetPixels * kRows * scale - 1], 0x12345678u) << "width " << width;
            for (ConvertIsa isa : IsasHere()) {
                std::vector<uint32_t> out(size, 0x12345678);
                ConvertFrameWith(isa, source.data(), sourcePixels * 2, width, kRows, scale,
                                 out.data(), targetPixels * 4);
                ASSERT_TRUE(out == plain) << "instruction set " << static_cast<int>(isa)
                                          << ", width " << width << ", scale " << scale;
            }
        }
    }
}

// The four quadrants red (or `red`), green, blue and white, with the top
// left and bottom right pixels black.
std::vector<uint16_t> QuadrantFrame(uint16_t red = 0xF800) {
    std::vector<uint16_t> frame(240 * 320);
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            const bool right = x >= 120, bottom = y >= 160;
            frame[y * 240 + x] = bottom ? (right ? 0xFFFF : 0x001F) : (right ? 0x07E0 : red);
        }
    }
    frame[0] = 0x0000;
    frame[319 * 240 + 239] = 0x0000;
    return frame;
}

class SdlPresenterWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        CloseWindow();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Open(int w, int h, Presenter::Route route) {
        window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_TRUE(presenter.Open(window, 240, 320, true, route));
        EXPECT_EQ(presenter.CurrentRoute(), route);
        EXPECT_TRUE(presenter.IsSoftware());
    }
    void CloseWindow() {
        presenter.Close();
        if (window != nullptr) {
            SDL_DestroyWindow(window);
            window = nullptr;
        }
    }
    // What the window shows at (x, y): every software route ends in the
    // window's own pixels.
    uint32_t ShownAt(int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        EXPECT_NE(surface, nullptr) << SDL_GetError();
        if (surface == nullptr || x >= surface->w || y >= surface->h) {
            return 0xBAD;
        }
        EXPECT_EQ(surface->format->BytesPerPixel, 4);
        const auto* row = static_cast<const unsigned char*>(surface->pixels) +
                          static_cast<ptrdiff_t>(y) * surface->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
    // Fills the window's pixels with something that is not black, to see
    // the bars painted.
    void Smear() {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 10, 20, 30));
    }
    // The quadrant frame at `scale` with its top left corner at (x0, y0).
    void ExpectQuadrantsAt(int x0, int y0, int scale = 3, uint32_t red = 0xFF0000) {
        const int s = scale;
        EXPECT_EQ(ShownAt(x0, y0), 0x000000u);  // the marked corner, s x s
        EXPECT_EQ(ShownAt(x0 + s - 1, y0 + s - 1), 0x000000u);
        EXPECT_EQ(ShownAt(x0 + s, y0), red);
        EXPECT_EQ(ShownAt(x0 + 120 * s - 1, y0 + 160 * s - 1), red);
        EXPECT_EQ(ShownAt(x0 + 120 * s, y0), 0x00FF00u);
        EXPECT_EQ(ShownAt(x0, y0 + 160 * s), 0x0000FFu);
        EXPECT_EQ(ShownAt(x0 + 240 * s - 1, y0 + 320 * s - 1 - s), 0xFFFFFFu);
        EXPECT_EQ(ShownAt(x0 + 240 * s - 1, y0 + 320 * s - 1), 0x000000u);
    }

    SDL_Window* window = nullptr;
    Presenter presenter;
};

constexpr Presenter::Route kSoftwareRoutes[] = {Presenter::Route::WindowSurface,
                                                Presenter::Route::EnlargedTexture,
                                                Presenter::Route::RendererScales};

TEST_F(SdlPresenterWindow, ShowsTheFrameScaledBetweenBlackBars) {
    const std::vector<uint16_t> frame = QuadrantFrame();
    for (Presenter::Route route : kSoftwareRoutes) {
        SCOPED_TRACE(static_cast<int>(route));
        Open(800, 1000, route);
        Smear();
        ASSERT_TRUE(presenter.Present(frame.data(), 480));
        const FramePlacement p = presenter.Placement();
        EXPECT_EQ(p.scale, 3);
        EXPECT_EQ(p.x, 40);
        EXPECT_EQ(p.y, 20);
        EXPECT_EQ(ShownAt(0, 0), 0x000000u);      // top bar
        EXPECT_EQ(ShownAt(39, 500), 0x000000u);   // left bar
        EXPECT_EQ(ShownAt(760, 500), 0x000000u);  // right bar
        EXPECT_EQ(ShownAt(400, 999), 0x000000u);  // bottom bar
        ExpectQuadrantsAt(40, 20);
        CloseWindow();
    }
}

// A frame equal to the one before is shown without converting it again;
// a changed frame is converted, and so is an unchanged one whose old
// conversion is gone: the window's pixels after a resize, or a texture of
// the new size. The renderer enlarges its texture anew by itself.
TEST_F(SdlPresenterWindow, ConvertsOnlyWhatChanged) {
    struct Case {
        Presenter::Route route;
        uint64_t conversionsForResize;
    };
    const Case cases[] = {{Presenter::Route::WindowSurface, 1},
                          {Presenter::Route::EnlargedTexture, 1},
                          {Presenter::Route::RendererScales, 0}};
    const std::vector<uint16_t> frame = QuadrantFrame();
    const std::vector<uint16_t> tinted = QuadrantFrame(0xF81F);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.route));
        Open(720, 960, c.route);
        ASSERT_TRUE(presenter.Present(frame.data(), 480));
        ASSERT_TRUE(presenter.Present(frame.data(), 480));
        EXPECT_EQ(presenter.FramesShown(), 2u);
        EXPECT_EQ(presenter.FramesConverted(), 1u);
        ExpectQuadrantsAt(0, 0);

        std::vector<uint16_t> changed = frame;
        changed[319 * 240 + 100] = 0xFFFF;  // one pixel of the last row
        ASSERT_TRUE(presenter.Present(changed.data(), 480));
        EXPECT_EQ(presenter.FramesConverted(), 2u);
        EXPECT_EQ(ShownAt(300, 957), 0xFFFFFFu);
        EXPECT_EQ(ShownAt(303, 957), 0x0000FFu);

        // The same frame into a window grown to 4x with bars around.
        SDL_SetWindowSize(window, 1000, 1300);
        ASSERT_TRUE(presenter.Present(changed.data(), 480));
        EXPECT_EQ(presenter.FramesConverted(), 2u + c.conversionsForResize);
        EXPECT_EQ(presenter.Placement().scale, 4);
        EXPECT_EQ(presenter.Placement().x, 20);
        EXPECT_EQ(presenter.Placement().y, 10);
        EXPECT_EQ(ShownAt(0, 0), 0x000000u);
        EXPECT_EQ(ShownAt(999, 1299), 0x000000u);
        EXPECT_EQ(ShownAt(20 + 400, 10 + 1277), 0xFFFFFFu);
        EXPECT_EQ(ShownAt(20 + 404, 10 + 1277), 0x0000FFu);
        ASSERT_TRUE(presenter.Present(tinted.data(), 480));
        ExpectQuadrantsAt(20, 10, 4, 0xFF00FF);
        CloseWindow();
    }
}

// Whatever changes, wherever it is, the window ends up showing exactly the
// new frame: a frame of an odd size (its last block of each row is short)
// gets changes at the edges and corners of rows and blocks, one after the
// other and several at once, and after each present every pixel of the
// window is compared with the whole frame converted afresh between black
// bars.
TEST_F(SdlPresenterWindow, ShowsEveryChangeWherever) {
    constexpr int kW = 235, kH = 317;  // 14 blocks and 11 pixels a row
    constexpr int kScale = 3, kX = (720 - kW * kScale) / 2, kY = (960 - kH * kScale) / 2;
    struct Change {
        int x, y;
    };
    const std::vector<std::vector<Change>> steps = {
        {{0, 0}},                  // the first pixel
        {{kW - 1, kH - 1}},        // the last
        {{15, 10}, {16, 10}},      // both sides of a block edge
        {{224, 200}, {234, 200}},  // the short last block
        {{5, 120}, {100, 120}},    // one row, blocks apart
        {{42, 7}, {45, 7}},        // inside one block, either end
        // Changed blocks one, two and three unchanged blocks apart.
        {{20, 60}, {50, 60}, {20, 61}, {66, 61}, {20, 62}, {84, 62}},
        {{3, 50}, {200, 51}, {100, 300}},
        {},  // nothing
    };
    for (Presenter::Route route : kSoftwareRoutes) {
        SCOPED_TRACE(static_cast<int>(route));
        window = SDL_CreateWindow("test", 0, 0, 720, 960, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_TRUE(presenter.Open(window, kW, kH, true, route));
        std::vector<uint16_t> frame(kW * kH);
        for (int i = 0; i < kW * kH; ++i) {
            frame[i] = static_cast<uint16_t>(i * 7919u);
        }
        for (size_t step = 0; step <= steps.size(); ++step) {
            if (step > 0) {
                for (const Change& c : steps[step - 1]) {
                    frame[c.y * kW + c.x] ^= 0x5A5A;
                }
            }
            ASSERT_TRUE(presenter.Present(frame.data(), kW * 2));
            std::vector<uint32_t> expected(kW * kScale * kH * kScale);
            ConvertFrame(frame.data(), kW * 2, kW, kH, kScale, expected.data(), kW * kScale * 4);
            for (int y = 0; y < 960; ++y) {
                for (int x = 0; x < 720; ++x) {
                    const bool inside =
                        x >= kX && x < kX + kW * kScale && y >= kY && y < kY + kH * kScale;
                    const uint32_t want =
                        inside ? expected[(y - kY) * kW * kScale + (x - kX)] & 0xFFFFFF : 0;
                    ASSERT_EQ(ShownAt(x, y), want) << "step " << step << " at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(presenter.FramesConverted(), steps.size());  // not for the last, unchanged
        CloseWindow();
    }
}

// Nothing is drawn while the window is hidden; shown again, it gets the
// newest frame.
TEST_F(SdlPresenterWindow, ShowsNothingWhileHidden) {
    const std::vector<uint16_t> frame = QuadrantFrame();
    const std::vector<uint16_t> tinted = QuadrantFrame(0xF81F);
    Open(720, 960, Presenter::Route::WindowSurface);
    ASSERT_TRUE(presenter.Present(frame.data(), 480));
    EXPECT_TRUE(presenter.WindowShowing());
    SDL_HideWindow(window);
    EXPECT_FALSE(presenter.WindowShowing());
    ASSERT_TRUE(presenter.Present(tinted.data(), 480));
    EXPECT_EQ(presenter.FramesShown(), 1u);
    ExpectQuadrantsAt(0, 0);
    SDL_ShowWindow(window);
    ASSERT_TRUE(presenter.Present(tinted.data(), 480));
    EXPECT_EQ(presenter.FramesShown(), 2u);
    ExpectQuadrantsAt(0, 0, 3, 0xFF00FF);
}

// A window smaller than the frame (a display of very dense pixels) shows
// it shrunk, keeping its shape, between bars.
TEST_F(SdlPresenterWindow, ShrinksTheFrameIntoASmallWindow) {
    Open(120, 320, Presenter::Route::WindowSurface);
    Smear();
    const std::vector<uint16_t> frame = QuadrantFrame();
    ASSERT_TRUE(presenter.Present(frame.data(), 480));
    const FramePlacement p = presenter.Placement();
    EXPECT_EQ(p.scale, 0);
    EXPECT_EQ(p.y, 80);
    EXPECT_EQ(ShownAt(60, 79), 0x000000u);
    EXPECT_EQ(ShownAt(30, 100), 0xFF0000u);
    EXPECT_EQ(ShownAt(90, 100), 0x00FF00u);
    EXPECT_EQ(ShownAt(30, 220), 0x0000FFu);
    EXPECT_EQ(ShownAt(90, 220), 0xFFFFFFu);
    EXPECT_EQ(ShownAt(60, 240), 0x000000u);
}

}  // namespace
}  // namespace platform::sdl
