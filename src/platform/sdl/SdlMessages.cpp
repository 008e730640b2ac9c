// The message queue: SDL events become the game's window messages, in the
// order they happened; PeekMessage, WaitMessage, DispatchMessage, the
// default window procedure and PostQuitMessage.
#include <SDL.h>

#include <deque>

#include "platform/Platform.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace sdl {
namespace {

// How long an idle poll may sleep when nothing was presented since the
// last one: the game polls without drawing while its window is visible but
// not active, and nothing is presented while the window is hidden or
// minimised; either way the loop would otherwise spin a core doing
// nothing. Any event ends the wait at once.
constexpr int kIdleWaitMs = 10;

// wParam of stylus messages while the stylus (the left button) touches.
constexpr uintptr_t kStylusTouching = 1;

struct Queue {
    std::deque<Message> messages;
    bool idlePollSeen = false;
    uint64_t framesAtIdlePoll = 0;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

bool TakeNext(Message* message) {
    Queue& queue = TheQueue();
    if (queue.messages.empty()) {
        return false;
    }
    *message = queue.messages.front();
    queue.messages.pop_front();
    return true;
}

bool IsGameWindow(uint32_t windowId) {
    Window window = CurrentWindow();
    return window != nullptr && SDL_GetWindowID(window->sdlWindow) == windowId;
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    if (!IsGameWindow(event.windowID)) {
        return;
    }
    Window window = CurrentWindow();
    const intptr_t size = PackPoint(window->clientWidth, window->clientHeight);
    switch (event.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            WindowExposed();
            Post(window, MsgSize, SizeRestored, size);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            Post(window, MsgSize, SizeMaximized, size);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            Post(window, MsgSize, SizeMinimized, size);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetControllersActive(true);
            Post(window, MsgActivate, 1, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys let go elsewhere would never come back as key-ups.
            SetControllersActive(false);
            ForgetHeldKeys();
            Post(window, MsgActivate, 0, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            WindowExposed();
            Post(window, MsgPaint, 0, 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            KeepMinimumSize(event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Post(window, MsgCommand, CommandClose, 0);
            break;
        default:
            break;
    }
}

void PostStylus(uint32_t code, uintptr_t touching, int x, int y) {
    int clientX = 0;
    int clientY = 0;
    WindowPointToClient(x, y, &clientX, &clientY);
    Post(CurrentWindow(), code, touching, PackPoint(clientX, clientY));
}

// Pending SDL events into the queue, and a raise request that could not
// travel as an event.
void Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        TranslateEvent(event);
    }
    if (TakeRaiseRequest()) {
        RaiseWindow();
    }
}

}  // namespace

void Post(Window window, uint32_t code, uintptr_t wParam, intptr_t lParam) {
    TheQueue().messages.push_back(Message{window, code, wParam, lParam});
}

void DropMessagesFor(Window window) {
    std::deque<Message>& messages = TheQueue().messages;
    std::deque<Message> kept;
    for (const Message& message : messages) {
        if (message.window != window) {
            kept.push_back(message);
        }
    }
    messages.swap(kept);
}

void TranslateEvent(const SDL_Event& event) {
    if (HandleInputEvent(event)) {
        return;
    }
    const uint32_t raiseType = RaiseEventType();
    if (raiseType != 0 && event.type == raiseType) {
        TakeRaiseRequest();
        RaiseWindow();
        return;
    }
    switch (event.type) {
        case SDL_QUIT:  // a signal, or the session ending
            if (CurrentWindow() != nullptr) {
                Post(CurrentWindow(), MsgCommand, CommandClose, 0);
            } else {
                PostQuitMessage(0);
            }
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window);
            break;
        // A stylus cannot hover: the mouse moves the stylus only while the
        // left button is down, so a hovering pointer never drags the ship.
        case SDL_MOUSEMOTION:
            if (IsGameWindow(event.motion.windowID) && (event.motion.state & SDL_BUTTON_LMASK)) {
                PostStylus(MsgMouseMove, kStylusTouching, event.motion.x, event.motion.y);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (IsGameWindow(event.button.windowID) && event.button.button == SDL_BUTTON_LEFT) {
                PostStylus(MsgLButtonDown, kStylusTouching, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (IsGameWindow(event.button.windowID) && event.button.button == SDL_BUTTON_LEFT) {
                PostStylus(MsgLButtonUp, 0, event.button.x, event.button.y);
            }
            break;
        default:
            break;
    }
}

}  // namespace sdl

bool PeekMessage(Message* message) {
    if (sdl::TakeNext(message)) {
        return true;
    }
    sdl::Pump();
    if (sdl::TakeNext(message)) {
        return true;
    }
    sdl::Queue& queue = sdl::TheQueue();
    const uint64_t frames = sdl::FramesPresented();
    if (queue.idlePollSeen && frames == queue.framesAtIdlePoll && sdl::CurrentWindow() != nullptr) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, sdl::kIdleWaitMs) == 1) {
            sdl::TranslateEvent(event);
            sdl::Pump();
        }
    }
    queue.idlePollSeen = true;
    queue.framesAtIdlePoll = frames;
    return sdl::TakeNext(message);
}

// With no window and no video, nothing can ever arrive: the wait ends in
// MsgQuit with exit code 0 rather than blocking forever.
bool WaitMessage(Message* message) {
    while (!sdl::TakeNext(message)) {
        sdl::Pump();
        if (!sdl::TheQueue().messages.empty()) {
            continue;
        }
        SDL_Event event;
        if (SDL_WaitEvent(&event) != 1) {
            *message = Message{nullptr, MsgQuit, 0, 0};
            return false;
        }
        sdl::TranslateEvent(event);
    }
    return message->code != MsgQuit;
}

intptr_t DispatchMessage(const Message& message) {
    Window window = sdl::CurrentWindow();
    if (message.window == nullptr || message.window != window || window->proc == nullptr) {
        return 0;
    }
    return window->proc(message.window, message.code, message.wParam, message.lParam);
}

// A close request that the game leaves unhandled destroys the window, as a
// window system would; everything else needs nothing.
intptr_t DefaultWindowProc(Window window, uint32_t code, uintptr_t wParam, intptr_t) {
    if (code == MsgCommand && (wParam & 0xFFFF) == CommandClose && window != nullptr &&
        window == sdl::CurrentWindow()) {
        sdl::Post(window, MsgDestroy, 0, 0);
    }
    return 0;
}

void PostQuitMessage(int exitCode) {
    sdl::Post(nullptr, MsgQuit, static_cast<uintptr_t>(static_cast<intptr_t>(exitCode)), 0);
}

}  // namespace platform
