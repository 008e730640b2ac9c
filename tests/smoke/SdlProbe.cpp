// A small program that drives the SDL backend the way the game does (one
// window, a polling main loop, a frame per idle pass) and reports on
// stdout, one line each, what reaches its window procedure, so that a
// script can check the backend in a real X server:
//   "shown <width>x<height>"  first frame presented, with the window size
//   "size <kind>", "activate <0|1>", "key down|up <vk hex>",
//   "stylus down|move|up <x> <y>", "close", "raised",
//   "frames <count> in <milliseconds>" (frames presented since the first),
//   "exit <code>".
// A second start prints "other instance" and ends with 0. The frame shows
// four quadrants: red, green, blue and white, with a black border.
#include <SDL.h>

#include <cstdint>
#include <cstdio>

#include "platform/Platform.h"
#include "platform/sdl/SdlBackend.h"

namespace {

using namespace platform;

int visible = 0;
int active = 0;

void Say(const char* format, int a = 0, int b = 0) {
    std::printf(format, a, b);
    std::printf("\n");
    std::fflush(stdout);
}

intptr_t Proc(Window window, uint32_t code, uintptr_t wParam, intptr_t lParam) {
    const int x = static_cast<int>(lParam & 0xFFFF);
    const int y = static_cast<int>((lParam >> 16) & 0xFFFF);
    switch (code) {
        case MsgDestroy:
            PostQuitMessage(0);
            return 0;
        case MsgSize:
            visible = wParam == SizeMinimized || wParam == SizeMaxHide ? 0 : 1;
            Say("size %d", static_cast<int>(wParam));
            return 0;
        case MsgActivate:
            active = (wParam & 0xFFFF) != 0 ? 1 : 0;
            Say("activate %d", active);
            return 0;
        case MsgKeyDown:
            Say("key down %x", static_cast<int>(wParam));
            return 0;
        case MsgKeyUp:
            Say("key up %x", static_cast<int>(wParam));
            return 0;
        case MsgLButtonDown:
            Say("stylus down %d %d", x, y);
            return 0;
        case MsgMouseMove:
            Say("stylus move %d %d", x, y);
            return 0;
        case MsgLButtonUp:
            Say("stylus up %d %d", x, y);
            return 0;
        case MsgCommand:
            if ((wParam & 0xFFFF) == CommandClose) {
                Say("close");
                PostQuitMessage(0);
                return 1;
            }
            break;
        default:
            break;
    }
    return DefaultWindowProc(window, code, wParam, lParam);
}

void DrawFrame() {
    auto* pixels = static_cast<uint16_t*>(BeginDraw());
    if (pixels == nullptr) {
        return;
    }
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            uint16_t color = y < 160 ? (x < 120 ? 0xF800 : 0x07E0) : (x < 120 ? 0x001F : 0xFFFF);
            if (x < 4 || y < 4 || x >= 236 || y >= 316) {
                color = 0;
            }
            pixels[y * 240 + x] = color;
        }
    }
    EndDraw();
}

}  // namespace

int main() {
    if (FindAndActivateRunningInstance("ZarnothProbe", "Zarnoth Probe")) {
        Say("other instance");
        return 0;
    }
    Window window =
        CreateGameWindow("ZarnothProbe", "Zarnoth Probe", ScreenWidth(), ScreenHeight(), Proc);
    if (window == nullptr) {
        Say("no window");
        return 1;
    }
    OpenInput();
    OpenDisplay(window);
    ShowGameWindow(window);
    // The request from a second start travels as an SDL event, which the
    // backend handles itself; a watch sees it go by.
    SDL_AddEventWatch(
        [](void*, SDL_Event* event) {
            if (sdl::RaiseEventType() != 0 && event->type == sdl::RaiseEventType()) {
                Say("raised");
            }
            return 0;
        },
        nullptr);
    bool announced = false;
    int frames = 0;
    uint32_t firstFrameAt = 0;
    Message message;
    for (;;) {
        message = Message();
        bool got = false;
        if (visible) {
            got = PeekMessage(&message);
        } else {
            got = WaitMessage(&message) || message.code == MsgQuit;
        }
        if (got && message.code == MsgQuit) {
            break;
        }
        if (got) {
            DispatchMessage(message);
            continue;
        }
        if (visible && active) {
            DrawFrame();
            ++frames;
            if (!announced) {
                firstFrameAt = GetTickCount();
                int w = 0, h = 0;
                SDL_GetWindowSize(window->sdlWindow, &w, &h);
                Say("shown %dx%d", w, h);
                announced = true;
            }
        }
    }
    Say("frames %d in %d", frames - 1, static_cast<int>(GetTickCount() - firstFrameAt));
    CloseDisplay();
    CloseInput();
    DestroyGameWindow(window);
    Say("exit %d", static_cast<int>(message.wParam));
    return static_cast<int>(message.wParam);
}
