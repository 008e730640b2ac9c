// What presenting one 240 x 320 frame costs: the RGB565 to XRGB8888
// conversion at each scale, and a whole present (conversion, bars, copy,
// page flip) through SDL's software renderer at 3x, with the frame
// enlarged while converting or by the renderer.
//
// Runs on the video driver SDL picks, or on SDL's offscreen driver when
// there is no display; SDL_VIDEODRIVER=x11 under Xvfb adds the cost of
// handing the picture to an X server.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/SdlPresenter.h"

namespace {

using platform::sdl::Presenter;

std::vector<uint16_t> TestFrame() {
    std::vector<uint16_t> frame(240 * 320);
    for (size_t i = 0; i < frame.size(); ++i) {
        frame[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    }
    return frame;
}

void BM_ConvertFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const std::vector<uint16_t> frame = TestFrame();
    std::vector<uint32_t> target(240 * scale * 320 * scale);
    for (auto _ : state) {
        platform::sdl::ConvertFrame(frame.data(), 480, 240, 320, scale, target.data(),
                                    240 * scale * 4);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 240 * 320);
}
BENCHMARK(BM_ConvertFrame)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

void Present(benchmark::State& state, Presenter::Scaling scaling) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const int scale = static_cast<int>(state.range(0));
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 240 * scale, 320 * scale, 0);
    Presenter presenter;
    if (window == nullptr || !presenter.Open(window, 240, 320, true, scaling)) {
        state.SkipWithError("no window or renderer");
    } else {
        state.SetLabel(SDL_GetCurrentVideoDriver());
        const std::vector<uint16_t> frame = TestFrame();
        for (auto _ : state) {
            if (!presenter.Present(frame.data(), 480)) {
                state.SkipWithError(SDL_GetError());
                break;
            }
        }
        state.SetItemsProcessed(state.iterations());
    }
    presenter.Close();
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_PresentScaledWhileConverting(benchmark::State& state) {
    Present(state, Presenter::Scaling::WhileConverting);
}
void BM_PresentScaledByRenderer(benchmark::State& state) {
    Present(state, Presenter::Scaling::ByRenderer);
}
BENCHMARK(BM_PresentScaledWhileConverting)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentScaledByRenderer)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
