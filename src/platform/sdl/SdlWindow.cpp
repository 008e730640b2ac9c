// The game's window: SDL start-up, creation at the largest whole scale of
// 240 x 320 that fits the desktop, its icon, showing and raising, fullscreen,
// and the mapping of window points to the game's client coordinates.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlPresenter.h"

#include "WindowIcon.h"  // made by the build from the player's ship

namespace platform {
namespace sdl {
namespace {

// Room left for a title bar and frame when choosing the first window size;
// the desktop reports its usable area without them.
constexpr int kDecorationAllowance = 40;

struct WindowSystem {
    bool videoStarted = false;
    std::unique_ptr<WindowImpl> window;
    WindowOptions options;
    std::string failure;
    // Fullscreen made by moving and sizing the window ourselves (no window
    // manager to do it), and where the window was before.
    bool fullscreenByHand = false;
    SDL_Rect windowed{0, 0, 0, 0};
    // Fullscreen asked for at the start, made by hand once the window shows
    // (a window not yet shown is put back where SDL first placed it).
    bool fullscreenWhenShown = false;
};

WindowSystem& System() {
    static WindowSystem system;
    return system;
}

// The largest whole multiple of the frame that fits the usable area of the
// display the window opens on; at least 1.
int FirstScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    const int scale =
        std::min(usable.w / kFrameWidth, (usable.h - kDecorationAllowance) / kFrameHeight);
    return std::max(1, scale);
}

// The same picture as the desktop's icon for the program. SDL copies the
// pixels, so the surface only borrows the table.
void SetIcon(SDL_Window* window) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(windowicon::kPixels), windowicon::kWidth, windowicon::kHeight, 32,
        windowicon::kWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) {
        SDL_Log("Cannot make the window's icon: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

// What the person can do about a missing display, for the failure text.
std::string NoDisplayText() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x == nullptr || x[0] == '\0') && (wayland == nullptr || wayland[0] == '\0')) {
        return "there is no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    std::string text = "the display cannot be opened (";
    if (x != nullptr && x[0] != '\0') {
        text += std::string("DISPLAY=") + x;
    }
    if (wayland != nullptr && wayland[0] != '\0') {
        text +=
            std::string(x != nullptr && x[0] != '\0' ? ", " : "") + "WAYLAND_DISPLAY=" + wayland;
    }
    return text + ")";
}

bool StartVideo() {
    WindowSystem& system = System();
    if (system.videoStarted) {
        return true;
    }
    // The game decides what closing its window means (it posts the quit
    // itself), and a windowed game should not switch the compositor off.
    // SDL's software renderer, used where there is no GPU, hands its
    // pixels straight to the window system instead of through OpenGL
    // (which there would be a slow software emulation). The environment
    // still overrides each of these.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        system.failure = std::string("SDL cannot start its video: ") + SDL_GetError();
        SDL_Log("Cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a game
    // nobody can see would run until it is killed. Only a driver chosen on
    // purpose (SDL_VIDEODRIVER, as the tests do) may be one of those.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (chosen == nullptr || chosen[0] == '\0')) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        system.failure = NoDisplayText();
        return false;
    }
    system.videoStarted = true;
    return true;
}

void StopVideo() {
    WindowSystem& system = System();
    if (system.videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        system.videoStarted = false;
    }
}

Window CurrentWindow() {
    return System().window.get();
}

void WindowPointToClient(int x, int y, int* clientX, int* clientY) {
    *clientX = 0;
    *clientY = 0;
    Window window = CurrentWindow();
    if (window == nullptr) {
        return;
    }
    int pointsWide = 0, pointsHigh = 0, pixelsWide = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window->sdlWindow, &pointsWide, &pointsHigh);
    SDL_GetWindowSizeInPixels(window->sdlWindow, &pixelsWide, &pixelsHigh);
    if (pointsWide <= 0 || pointsHigh <= 0) {
        return;
    }
    // Events come in window points; the frame is placed in pixels, which
    // differ on a high-density display.
    const int64_t px = static_cast<int64_t>(x) * pixelsWide / pointsWide;
    const int64_t py = static_cast<int64_t>(y) * pixelsHigh / pointsHigh;
    const FramePlacement placement = PlaceFrame(pixelsWide, pixelsHigh, kFrameWidth, kFrameHeight);
    if (placement.w <= 0 || placement.h <= 0) {
        return;
    }
    const int64_t cx = (px - placement.x) * window->clientWidth / placement.w;
    const int64_t cy = (py - placement.y) * window->clientHeight / placement.h;
    // Below zero, the division above rounds toward zero; clamping covers it.
    *clientX = static_cast<int>(std::clamp<int64_t>(cx, 0, window->clientWidth - 1));
    *clientY = static_cast<int>(std::clamp<int64_t>(cy, 0, window->clientHeight - 1));
}

namespace {

bool IsFullscreen(const WindowImpl& window) {
    return System().fullscreenByHand ||
           (SDL_GetWindowFlags(window.sdlWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Where no window manager does fullscreen, the window itself is moved over
// the whole display and back, so SDL's size stays the window's real size
// and the frame is placed for it.
void SetFullscreen(WindowImpl& window, bool on) {
    WindowSystem& system = System();
    SDL_Window* sdlWindow = window.sdlWindow;
    if (!system.fullscreenByHand && WindowManagerDoesFullscreen(sdlWindow)) {
        if (SDL_SetWindowFullscreen(sdlWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            SDL_Log("Cannot switch fullscreen: %s", SDL_GetError());
        }
        return;
    }
    if (on == system.fullscreenByHand) {
        return;
    }
    if (on) {
        SDL_Rect bounds;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(sdlWindow));
        if (SDL_GetDisplayBounds(display, &bounds) != 0) {
            SDL_Log("Cannot switch fullscreen: %s", SDL_GetError());
            return;
        }
        SDL_GetWindowPosition(sdlWindow, &system.windowed.x, &system.windowed.y);
        SDL_GetWindowSize(sdlWindow, &system.windowed.w, &system.windowed.h);
        SDL_SetWindowPosition(sdlWindow, bounds.x, bounds.y);
        SDL_SetWindowSize(sdlWindow, bounds.w, bounds.h);
        SDL_RaiseWindow(sdlWindow);
    } else {
        SDL_SetWindowSize(sdlWindow, system.windowed.w, system.windowed.h);
        SDL_SetWindowPosition(sdlWindow, system.windowed.x, system.windowed.y);
    }
    system.fullscreenByHand = on;
}

}  // namespace

void ToggleFullscreen() {
    Window window = CurrentWindow();
    if (window == nullptr) {
        return;
    }
    SetFullscreen(*window, !IsFullscreen(*window));
    Post(window, MsgPaint, 0, 0);
}

void KeepMinimumSize(int width, int height) {
    Window window = CurrentWindow();
    if (window == nullptr || IsFullscreen(*window) ||
        (width >= kFrameWidth && height >= kFrameHeight)) {
        return;
    }
    SDL_SetWindowSize(window->sdlWindow, std::max(width, kFrameWidth),
                      std::max(height, kFrameHeight));
}

void RaiseWindow() {
    Window window = CurrentWindow();
    if (window == nullptr) {
        return;
    }
    if ((SDL_GetWindowFlags(window->sdlWindow) & SDL_WINDOW_MINIMIZED) != 0) {
        SDL_RestoreWindow(window->sdlWindow);
    }
    SDL_RaiseWindow(window->sdlWindow);
}

}  // namespace sdl

int ScreenWidth() {
    return sdl::kFrameWidth;
}

int ScreenHeight() {
    return sdl::kFrameHeight;
}

void SetWindowOptions(const WindowOptions& options) {
    sdl::System().options = options;
}

std::string WindowFailure() {
    return sdl::System().failure;
}

// The window starts hidden at the scale asked for, or the largest whole
// scale of the frame that fits the desktop; it may be resized freely (never
// below one frame), and shows the frame letterboxed at any size.
Window CreateGameWindow(const char*, const char* title, int width, int height, WindowProc proc) {
    sdl::WindowSystem& system = sdl::System();
    if (system.window) {
        system.failure = "the game's window exists already";
        return nullptr;
    }
    if (proc == nullptr || width <= 0 || height <= 0) {
        system.failure = "no window procedure or no size";
        return nullptr;
    }
    if (!sdl::StartVideo()) {
        return nullptr;
    }
    const int scale = system.options.scale > 0 ? system.options.scale : sdl::FirstScale();
    SDL_Window* sdlWindow = SDL_CreateWindow(
        title != nullptr ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        sdl::kFrameWidth * scale, sdl::kFrameHeight * scale,
        SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (sdlWindow == nullptr) {
        system.failure = std::string("SDL cannot create the window: ") + SDL_GetError();
        SDL_Log("Cannot create the window: %s", SDL_GetError());
        sdl::StopVideo();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(sdlWindow, sdl::kFrameWidth, sdl::kFrameHeight);
    sdl::SetIcon(sdlWindow);
    SDL_StopTextInput();  // the game reads keys only; no input method pops up
    system.window = std::make_unique<WindowImpl>();
    system.window->sdlWindow = sdlWindow;
    system.window->proc = proc;
    system.window->clientWidth = width;
    system.window->clientHeight = height;
    system.fullscreenByHand = false;
    system.fullscreenWhenShown = false;
    if (system.options.fullscreen) {
        if (sdl::WindowManagerDoesFullscreen(sdlWindow)) {
            sdl::SetFullscreen(*system.window, true);
        } else {
            system.fullscreenWhenShown = true;
        }
    }
    return system.window.get();
}

// Shows the window and treats it as active at once, as the handheld does
// with a window it shows: without a window manager (a kiosk, a bare X
// server) focus would never arrive and the game would never run. A window
// manager's focus events follow as usual.
void ShowGameWindow(Window window) {
    if (window == nullptr || window != sdl::CurrentWindow()) {
        return;
    }
    SDL_ShowWindow(window->sdlWindow);
    sdl::WindowSystem& system = sdl::System();
    if (system.fullscreenWhenShown) {
        system.fullscreenWhenShown = false;
        sdl::SetFullscreen(*window, true);
    }
    SDL_RaiseWindow(window->sdlWindow);
    sdl::SetControllersActive(true);
    sdl::Post(window, MsgSize, SizeRestored, PackPoint(window->clientWidth, window->clientHeight));
    sdl::Post(window, MsgActivate, 1, 0);
}

void DestroyGameWindow(Window window) {
    sdl::WindowSystem& system = sdl::System();
    if (window == nullptr || window != system.window.get()) {
        return;
    }
    CloseDisplay();
    SDL_DestroyWindow(window->sdlWindow);
    sdl::DropMessagesFor(window);
    system.window.reset();
    system.fullscreenByHand = false;
    sdl::StopVideo();
}

void SetFullscreen(bool on) {
    Window window = sdl::CurrentWindow();
    if (window == nullptr || on == sdl::IsFullscreen(*window)) {
        return;
    }
    sdl::SetFullscreen(*window, on);
    sdl::Post(window, MsgPaint, 0, 0);
}

bool IsFullscreen() {
    Window window = sdl::CurrentWindow();
    return window != nullptr && sdl::IsFullscreen(*window);
}

// While fullscreen, SDL keeps the size for when the window comes back. The
// window is centred again, so that a larger one stays on the desktop.
void SetWindowScale(int scale) {
    Window window = sdl::CurrentWindow();
    if (window == nullptr) {
        return;
    }
    const int largest = sdl::FirstScale();
    const int chosen = scale <= 0 || scale > largest ? largest : scale;
    SDL_SetWindowSize(window->sdlWindow, sdl::kFrameWidth * chosen, sdl::kFrameHeight * chosen);
    if (!IsFullscreen()) {
        SDL_SetWindowPosition(window->sdlWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    sdl::Post(window, MsgPaint, 0, 0);
}

int LargestWindowScale() {
    return sdl::FirstScale();
}

ClientRect GetClientRect(Window window) {
    ClientRect rect;
    if (window != nullptr && window == sdl::CurrentWindow()) {
        rect.right = window->clientWidth;
        rect.bottom = window->clientHeight;
    }
    return rect;
}

}  // namespace platform
