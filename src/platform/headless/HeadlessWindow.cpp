// The headless window and its message queue: one window, a FIFO of
// messages, the default window procedure and the input that tests inject
// (queued exactly as the SDL backend queues real input).
//
// What the machine does on its own:
//  - ShowGameWindow queues MsgSize (SizeRestored, client size in lParam)
//    and MsgActivate (1), as a window system does when a window appears.
//    No MsgPaint is queued, so every presented frame comes from the loop.
//  - WaitMessage on an empty queue returns MsgQuit with exit code 0 (and
//    false): nothing can ever arrive on a machine without input devices,
//    so a program that would block forever is told to quit instead.
//  - DefaultWindowProc turns a close command (MsgCommand, id CommandClose)
//    into a queued MsgDestroy, as a window system does with a close
//    request nobody handled; everything else returns 0.
//  - DestroyGameWindow forgets the window and drops the messages still
//    queued for it; it sends nothing to the window procedure.
//  - Fullscreen, the window scale and text input are only remembered.
#include <deque>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/common/KeyNames.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessInternal.h"

namespace platform {

struct WindowImpl {
    std::string className;
    std::string title;
    int width = 0;
    int height = 0;
    WindowProc proc = nullptr;
    bool shown = false;
};

namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
// wParam of stylus messages while the stylus touches the screen.
constexpr uintptr_t kStylusTouching = 1;

struct WindowSystem {
    std::unique_ptr<WindowImpl> window;
    std::deque<Message> queue;
    bool inputOpen = false;
    WindowOptions options;
    std::string failure;
    bool textInput = false;
    bool fullscreen = false;
    int windowScale = 0;
};

WindowSystem& System() {
    static WindowSystem system;
    return system;
}

void Post(Window window, uint32_t code, uintptr_t wParam, intptr_t lParam) {
    System().queue.push_back(Message{window, code, wParam, lParam});
}

bool TakeNext(Message* message) {
    WindowSystem& system = System();
    if (system.queue.empty()) {
        return false;
    }
    *message = system.queue.front();
    system.queue.pop_front();
    return true;
}

}  // namespace

bool FindAndActivateRunningInstance(const char*, const char*) {
    return false;
}

int ScreenWidth() {
    return kScreenWidth;
}
int ScreenHeight() {
    return kScreenHeight;
}

Window CreateGameWindow(const char* className, const char* title, int width, int height,
                        WindowProc proc) {
    WindowSystem& system = System();
    if (system.window) {
        system.failure = "the machine's only window is in use";
        return nullptr;
    }
    if (proc == nullptr || width <= 0 || height <= 0) {
        system.failure = "no window procedure or no size";
        return nullptr;
    }
    system.window = std::make_unique<WindowImpl>();
    system.window->className = className ? className : "";
    system.window->title = title ? title : "";
    system.window->width = width;
    system.window->height = height;
    system.window->proc = proc;
    return system.window.get();
}

void SetWindowOptions(const WindowOptions& options) {
    System().options = options;
}

std::string WindowFailure() {
    return System().failure;
}

void ShowGameWindow(Window window) {
    WindowSystem& system = System();
    if (window == nullptr || window != system.window.get() || window->shown) {
        return;
    }
    window->shown = true;
    Post(window, MsgSize, SizeRestored, PackPoint(window->width, window->height));
    Post(window, MsgActivate, 1, 0);
}

void DestroyGameWindow(Window window) {
    WindowSystem& system = System();
    if (window == nullptr || window != system.window.get()) {
        return;
    }
    std::deque<Message> kept;
    for (const Message& message : system.queue) {
        if (message.window != window) {
            kept.push_back(message);
        }
    }
    system.queue.swap(kept);
    system.window.reset();
}

ClientRect GetClientRect(Window window) {
    ClientRect rect;
    if (window != nullptr && window == System().window.get()) {
        rect.right = window->width;
        rect.bottom = window->height;
    }
    return rect;
}

bool PeekMessage(Message* message) {
    return TakeNext(message);
}

bool WaitMessage(Message* message) {
    if (!TakeNext(message)) {
        *message = Message{nullptr, MsgQuit, 0, 0};
    }
    return message->code != MsgQuit;
}

intptr_t DispatchMessage(const Message& message) {
    Window window = System().window.get();
    if (message.window == nullptr || message.window != window || window->proc == nullptr) {
        return 0;
    }
    return window->proc(message.window, message.code, message.wParam, message.lParam);
}

intptr_t DefaultWindowProc(Window window, uint32_t code, uintptr_t wParam, intptr_t) {
    if (code == MsgCommand && (wParam & 0xFFFF) == CommandClose && window != nullptr &&
        window == System().window.get()) {
        Post(window, MsgDestroy, 0, 0);
    }
    return 0;
}

void PostQuitMessage(int exitCode) {
    Post(nullptr, MsgQuit, static_cast<uintptr_t>(static_cast<intptr_t>(exitCode)), 0);
}

bool OpenInput() {
    System().inputOpen = true;
    return true;
}

void CloseInput() {
    System().inputOpen = false;
}

std::string KeyName(uint32_t key) {
    return names::KeyNameFromTable(key);
}

uint32_t KeyFromName(const std::string& name) {
    return names::KeyFromTable(name);
}

std::string ButtonName(uint32_t button) {
    return names::ButtonNameFromTable(button);
}

uint32_t ButtonFromName(const std::string& name) {
    return names::ButtonFromTable(name);
}

void SetTextInput(bool on) {
    System().textInput = on;
}

void SetFullscreen(bool on) {
    if (System().window) {
        System().fullscreen = on;
    }
}

bool IsFullscreen() {
    return System().fullscreen;
}

void SetWindowScale(int scale) {
    if (System().window) {
        System().windowScale = scale < 0 ? 0 : scale;
    }
}

int LargestWindowScale() {
    return headless::kLargestWindowScale;
}

}  // namespace platform

namespace platform::headless {

void ResetWindowAndQueue() {
    WindowSystem& system = System();
    system.window.reset();
    system.queue.clear();
    system.inputOpen = false;
    system.options = WindowOptions();
    system.failure.clear();
    system.textInput = false;
    system.fullscreen = false;
    system.windowScale = 0;
}

WindowOptions LastWindowOptions() {
    return System().options;
}

Window CurrentWindow() {
    return System().window.get();
}

void PostKeyDown(uint32_t vk) {
    Post(CurrentWindow(), MsgKeyDown, vk, 0);
}
void PostKeyUp(uint32_t vk) {
    Post(CurrentWindow(), MsgKeyUp, vk, 0);
}

void PressKey(uint32_t vk) {
    PostKeyDown(vk);
    PostKeyUp(vk);
}

void PostButtonDown(uint32_t button) {
    Post(CurrentWindow(), MsgPadButtonDown, button, 0);
}
void PostButtonUp(uint32_t button) {
    Post(CurrentWindow(), MsgPadButtonUp, button, 0);
}

void PressButton(uint32_t button) {
    PostButtonDown(button);
    PostButtonUp(button);
}

void TypeText(const std::string& text) {
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) {
            continue;
        }
        const uint32_t key =
            c >= 'A' && c <= 'Z' ? static_cast<uint32_t>(c - 'A' + 'a') : static_cast<uint32_t>(c);
        PostKeyDown(key);
        if (System().textInput) {
            Post(CurrentWindow(), MsgChar, static_cast<uintptr_t>(c), 0);
        }
        PostKeyUp(key);
    }
}

void PostStylusDown(int x, int y) {
    Post(CurrentWindow(), MsgLButtonDown, kStylusTouching, PackPoint(x, y));
}
void PostStylusMove(int x, int y) {
    Post(CurrentWindow(), MsgMouseMove, kStylusTouching, PackPoint(x, y));
}
void PostStylusUp(int x, int y) {
    Post(CurrentWindow(), MsgLButtonUp, 0, PackPoint(x, y));
}

void Tap(int x, int y) {
    PostStylusDown(x, y);
    PostStylusUp(x, y);
}

void PostClose() {
    Post(CurrentWindow(), MsgCommand, CommandClose, 0);
}

void PostRawMessage(uint32_t code, uintptr_t wParam, intptr_t lParam) {
    Post(CurrentWindow(), code, wParam, lParam);
}

bool WindowExists() {
    return CurrentWindow() != nullptr;
}

bool WindowShown() {
    Window window = CurrentWindow();
    return window != nullptr && window->shown;
}

bool TextInputOn() {
    return System().textInput;
}

bool FullscreenOn() {
    return System().fullscreen;
}

int WindowScale() {
    return System().windowScale;
}

}  // namespace platform::headless
