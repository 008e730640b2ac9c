// What presenting one 240 x 320 frame costs: the RGB565 to XRGB8888
// conversion in each instruction set at each scale (Plain, the table
// look-ups, is the baseline the vector forms are measured against), and a
// whole present (conversion, bars, copy, page flip) by each route through
// SDL's software side at 3x and 4x, of a frame that changes every time and
// of one that stands still, and of frames of play (sprites moving over a
// background that stands still).
//
// Runs on the video driver SDL picks, or on SDL's offscreen driver when
// there is no display; SDL_VIDEODRIVER=x11 under Xvfb adds the cost of
// handing the picture to an X server.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/sdl/SdlConvert.h"
#include "platform/sdl/SdlPresenter.h"

namespace {

using platform::sdl::ConvertIsa;
using platform::sdl::Presenter;

std::vector<uint16_t> TestFrame(uint32_t seed) {
    std::vector<uint16_t> frame(240 * 320);
    for (size_t i = 0; i < frame.size(); ++i) {
        frame[i] = static_cast<uint16_t>((i + seed) * 2654435761u >> 16);
    }
    return frame;
}

const char* IsaName(ConvertIsa isa) {
    switch (isa) {
        case ConvertIsa::Plain:
            return "plain";
        case ConvertIsa::Sse2:
            return "sse2";
        case ConvertIsa::Avx2:
            return "avx2";
    }
    return "?";
}

// Args: instruction set, scale. Items are source pixels.
void BM_ConvertFrame(benchmark::State& state) {
    const auto isa = static_cast<ConvertIsa>(state.range(0));
    const int scale = static_cast<int>(state.range(1));
    if (isa > platform::sdl::BestConvertIsa()) {
        state.SkipWithError("the processor lacks this instruction set");
        return;
    }
    state.SetLabel(IsaName(isa));
    const std::vector<uint16_t> frame = TestFrame(0);
    std::vector<uint32_t> target(static_cast<size_t>(240 * scale) * 320 * scale);
    for (auto _ : state) {
        platform::sdl::ConvertFrameWith(isa, frame.data(), 480, 240, 320, scale, target.data(),
                                        240 * scale * 4);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 240 * 320);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(target.size()) * 4);
}
BENCHMARK(BM_ConvertFrame)
    ->ArgsProduct({{static_cast<int>(ConvertIsa::Plain), static_cast<int>(ConvertIsa::Sse2),
                    static_cast<int>(ConvertIsa::Avx2)},
                   {1, 2, 3, 4, 8}})
    ->Unit(benchmark::kMicrosecond);

// Frames as play shows them: a background that stands still with
// twenty-four ships of 24 x 24 and sixty shots of 3 x 8 moving over it, a
// few pixels a frame each; about a fifth of the blocks change.
std::vector<std::vector<uint16_t>> PlayFrames(int count) {
    const std::vector<uint16_t> background = TestFrame(7);
    std::vector<std::vector<uint16_t>> frames;
    for (int f = 0; f < count; ++f) {
        std::vector<uint16_t> frame = background;
        auto paint = [&frame](int x0, int y0, int w, int h, uint16_t colour) {
            for (int y = std::max(y0, 0); y < std::min(y0 + h, 320); ++y) {
                for (int x = std::max(x0, 0); x < std::min(x0 + w, 240); ++x) {
                    frame[static_cast<size_t>(y) * 240 + x] = colour;
                }
            }
        };
        for (int i = 0; i < 24; ++i) {
            paint((i * 53 + f * (1 + i % 3)) % 240, (i * 37 + f * 2) % 300, 24, 24, 0xF800);
        }
        for (int i = 0; i < 60; ++i) {
            paint((i * 71) % 240, (i * 29 + 320 - f * 6 % 320) % 320, 3, 8, 0xFFE0);
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

// A whole present by `route` into a window of 240 x 320 at range(0),
// alternating two frames, or showing one frame again and again, or
// frames of play in turn.
void Present(benchmark::State& state, Presenter::Route route, bool changing, bool play = false) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int scale = static_cast<int>(state.range(0));
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 240 * scale, 320 * scale, 0);
    Presenter presenter;
    if (window == nullptr || !presenter.Open(window, 240, 320, true, route)) {
        state.SkipWithError("no window or renderer");
    } else {
        state.SetLabel(SDL_GetCurrentVideoDriver());
        const std::vector<std::vector<uint16_t>> frames =
            play ? PlayFrames(60) : std::vector<std::vector<uint16_t>>{TestFrame(0), TestFrame(1)};
        size_t next = 0;
        for (auto _ : state) {
            if (!presenter.Present(frames[next].data(), 480)) {
                state.SkipWithError(SDL_GetError());
                break;
            }
            next = changing ? (next + 1) % frames.size() : 0;
        }
        state.SetItemsProcessed(state.iterations());
    }
    presenter.Close();
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_PresentIntoWindowSurface(benchmark::State& state) {
    Present(state, Presenter::Route::WindowSurface, true);
}
void BM_PresentEnlargedTexture(benchmark::State& state) {
    Present(state, Presenter::Route::EnlargedTexture, true);
}
void BM_PresentScaledByRenderer(benchmark::State& state) {
    Present(state, Presenter::Route::RendererScales, true);
}
void BM_PresentStillFrameIntoWindowSurface(benchmark::State& state) {
    Present(state, Presenter::Route::WindowSurface, false);
}
void BM_PresentPlayIntoWindowSurface(benchmark::State& state) {
    Present(state, Presenter::Route::WindowSurface, true, true);
}
BENCHMARK(BM_PresentIntoWindowSurface)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentEnlargedTexture)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentScaledByRenderer)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentStillFrameIntoWindowSurface)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentPlayIntoWindowSurface)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
