// What the files of the SDL backend share: the one window, the message
// queue, the display's frame bookkeeping and the single-instance listener.
// Everything here runs on the game thread unless a comment says otherwise.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/Platform.h"

namespace platform {

// The game's window: the SDL window plus the window procedure. The client
// area is always the game's own width x height, whatever size the SDL
// window has on the desktop.
struct WindowImpl {
    SDL_Window* sdlWindow = nullptr;
    WindowProc proc = nullptr;
    int clientWidth = 0;
    int clientHeight = 0;
};

namespace sdl {

constexpr int kFrameWidth = 240;
constexpr int kFrameHeight = 320;

// Starts SDL's video (and event) subsystem once; false when it cannot
// start, with the reason on stderr. StopVideo undoes it.
bool StartVideo();
void StopVideo();

// The game's window, null when there is none.
Window CurrentWindow();

// Maps a point in SDL window coordinates to the game's client area, as
// drawn letterboxed by the display, clamped into the client rectangle.
void WindowPointToClient(int x, int y, int* clientX, int* clientY);

// F11: between a window and the whole desktop.
void ToggleFullscreen();
// A window smaller than one frame (a window system that ignores the
// minimum size) is grown back to it; sizes in window points.
void KeepMinimumSize(int width, int height);
// Whether SDL's fullscreen will really cover the screen: false on an X
// display without a window manager that does fullscreen (SdlX11.cpp).
bool WindowManagerDoesFullscreen(SDL_Window* window);

// Queues a message for the game, in arrival order.
void Post(Window window, uint32_t code, uintptr_t wParam, intptr_t lParam);

// Forgets the queued messages of a window that is going away.
void DropMessagesFor(Window window);

// Turns one SDL event into game messages (none, one or several).
void TranslateEvent(const SDL_Event& event);

// Keyboard and controller events (SdlInput.cpp). HandleInputEvent returns
// false when the event is not an input event.
bool HandleInputEvent(const SDL_Event& event);
// Forgets every held key and button without posting their ups: the window
// lost the focus, and the game forgets what it held then itself, so a key
// let go elsewhere never counts as a press.
void ForgetHeldKeys();
// Whether controllers reach the game: from showing the window until it
// loses focus, and again once it regains focus. SDL itself would only
// pass them to a window with keyboard focus, which a window never gets
// without a window manager.
void SetControllersActive(bool active);

// The display counts presented frames so that an idle game loop, one that
// polls without drawing or draws into a hidden or minimised window (which
// presents nothing), can be slowed down (SdlMessages.cpp).
uint64_t FramesPresented();

// The window system lost what the window showed (it was exposed, or shown
// again): the next frame is sent to it whole (SdlDisplay.cpp).
void WindowExposed();

// The SDL event type by which the single-instance listener asks the game
// thread to raise the window; 0 before the window exists. Any thread.
uint32_t RaiseEventType();
// Whether another start asked for the window since the last call
// (clears the request).
bool TakeRaiseRequest();
// Brings the window to the front (restoring it when minimised).
void RaiseWindow();

}  // namespace sdl
}  // namespace platform
