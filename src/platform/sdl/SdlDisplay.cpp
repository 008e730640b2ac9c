// The frame buffer: a 240 x 320 RGB565 buffer the game draws into between
// BeginDraw and EndDraw; EndDraw paces and presents it in the window while
// the window can be seen.
#include <SDL.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlPacer.h"
#include "platform/sdl/SdlPresenter.h"

namespace platform {
namespace sdl {
namespace {

constexpr int kPitch = kFrameWidth * 2;

struct Display {
    Window window = nullptr;
    bool drawing = false;
    std::vector<uint16_t> pixels = std::vector<uint16_t>(size_t{kFrameWidth} * kFrameHeight, 0);
    Presenter presenter;
    FramePacer pacer;
    uint64_t framesPresented = 0;
};

Display& TheDisplay() {
    static Display display;
    return display;
}

int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int RefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

// One line on stderr, for whoever looks at what the game runs on.
void SayHowFramesAreShown(const Presenter& presenter) {
    switch (presenter.CurrentRoute()) {
        case Presenter::Route::WindowSurface:
            SDL_Log("Presenting into the window's pixels, enlarged on the CPU.");
            break;
        case Presenter::Route::EnlargedTexture:
            SDL_Log("Presenting through the %s renderer, enlarged on the CPU.",
                    presenter.RendererName());
            break;
        default:
            SDL_Log("Presenting through the %s renderer, which enlarges.",
                    presenter.RendererName());
            break;
    }
}

}  // namespace

uint64_t FramesPresented() {
    return TheDisplay().framesPresented;
}

void WindowExposed() {
    TheDisplay().presenter.Invalidate();
}

}  // namespace sdl

bool OpenDisplay(Window window) {
    sdl::Display& display = sdl::TheDisplay();
    if (window == nullptr || window != sdl::CurrentWindow()) {
        return false;
    }
    if (display.window == window) {
        return true;
    }
    CloseDisplay();
    if (!display.presenter.Open(window->sdlWindow, sdl::kFrameWidth, sdl::kFrameHeight, false)) {
        return false;
    }
    display.pacer.Configure(display.presenter.WaitsForRefresh(),
                            sdl::RefreshRate(window->sdlWindow));
    sdl::SayHowFramesAreShown(display.presenter);
    display.window = window;
    return true;
}

void CloseDisplay() {
    sdl::Display& display = sdl::TheDisplay();
    display.presenter.Close();
    display.window = nullptr;
    display.drawing = false;
}

DisplayProperties GetDisplayProperties() {
    DisplayProperties properties;
    properties.cxWidth = sdl::kFrameWidth;
    properties.cyHeight = sdl::kFrameHeight;
    properties.cbxPitch = 2;
    properties.cbyPitch = sdl::kPitch;
    properties.cBPP = 16;
    properties.ffFormat = FormatRgb565;
    return properties;
}

void* BeginDraw() {
    sdl::Display& display = sdl::TheDisplay();
    if (display.window == nullptr) {
        return nullptr;
    }
    display.drawing = true;
    return display.pixels.data();
}

// Only a frame begun by BeginDraw is shown, so an EndDraw after the
// display closed shows nothing. Nor is anything shown, or waited for,
// while the window is hidden or minimised: with no frame presented the
// idle poll waits for events instead (SdlMessages.cpp).
void EndDraw() {
    sdl::Display& display = sdl::TheDisplay();
    if (!display.drawing) {
        return;
    }
    display.drawing = false;
    if (!display.presenter.WindowShowing()) {
        return;
    }
    const int64_t wait = display.pacer.WaitBefore(sdl::NowUs());
    if (wait > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
    }
    display.presenter.Present(display.pixels.data(), sdl::kPitch);
    display.pacer.Presented(sdl::NowUs());
    ++display.framesPresented;
}

}  // namespace platform
