// The one window of the page and its message queue, and the main loop as
// the browser runs it: emscripten_set_main_loop calls the program's frame
// once per display refresh, with the input that arrived since queued first.
//
// What the page does on its own, as a window system would:
//  - ShowGameWindow queues MsgSize (SizeRestored) and MsgActivate (1).
//  - The page hiding or losing the focus queues MsgActivate (0), which
//    pauses a game under its quit menu; coming back queues MsgActivate (1).
//    The window is never minimised, so the loop never waits for a message.
//  - WaitMessage on an empty queue returns MsgQuit: nothing else can come.
//  - Fullscreen and the window scale are the page's layout, not the game's:
//    they are remembered only.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <deque>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/web/WebBackend.h"

// Tells the page the game has ended, with its exit code.
EM_JS(void, zarnoth_ended, (int code), { Module.zarnothEnded(code); });

namespace platform {

struct WindowImpl {
    int width = 0;
    int height = 0;
    WindowProc proc = nullptr;
    bool shown = false;
};

namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;

struct WindowSystem {
    std::unique_ptr<WindowImpl> window;
    std::deque<Message> queue;
    std::string failure;
    bool textInput = false;
    bool fullscreen = false;
    int windowScale = 0;
    bool focused = true;
    // The loop's pass, set by RunMainLoop.
    LoopFrame frame = nullptr;
    LoopEnd end = nullptr;
    void* arg = nullptr;
    // performance.now() around each frame: count, sum and largest, in ms.
    int passes = 0;
    double passSum = 0.0;
    double passMax = 0.0;
};

WindowSystem& System() {
    static WindowSystem system;
    return system;
}

void SetFocus(bool focused) {
    WindowSystem& system = System();
    if (web::FixedStep()) {
        return;  // the test's script alone says what happens
    }
    if (system.focused == focused || !system.window || !system.window->shown) {
        system.focused = focused;
        return;
    }
    system.focused = focused;
    if (!focused) {
        web::ReleaseHeld();
    }
    web::Post(MsgActivate, focused ? 1 : 0, 0);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    SetFocus(event->hidden == 0);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
    SetFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

// Reads the controllers, then runs one frame of the program and times it; ends the loop, and the
// program, when the frame says so.
void RunOneFrame() {
    WindowSystem& system = System();
    if (system.frame == nullptr) {
        return;
    }
    web::PollGamepads();
    const double before = emscripten_get_now();
    const bool more = system.frame(system.arg);
    const double took = emscripten_get_now() - before;
    ++system.passes;
    system.passSum += took;
    system.passMax = took > system.passMax ? took : system.passMax;
    web::ShowPresented();
    if (!more) {
        emscripten_cancel_main_loop();
        const LoopEnd end = system.end;
        void* arg = system.arg;
        system.frame = nullptr;
        const int code = end(arg);
        // The page shows that the game has ended (and how).
        zarnoth_ended(code);
    }
}

void BrowserFrame() {
    web::PaceSilentAudio(emscripten_get_now());
    web::ShowPresented();  // a frame drawn outside the loop (at start)
    if (web::FixedStep()) {
        return;  // the page's script runs the frames
    }
    RunOneFrame();
}

}  // namespace

namespace web {

Window CurrentWindow() {
    return System().window.get();
}

void Post(uint32_t code, uintptr_t wParam, intptr_t lParam) {
    Window window = CurrentWindow();
    if (window != nullptr) {
        System().queue.push_back(Message{window, code, wParam, lParam});
    }
}

bool TextInputOn() {
    return System().textInput;
}

}  // namespace web

bool FindAndActivateRunningInstance(const char*, const char*) {
    return false;  // every tab is a game of its own
}

int ScreenWidth() {
    return kScreenWidth;
}
int ScreenHeight() {
    return kScreenHeight;
}

Window CreateGameWindow(const char*, const char*, int width, int height, WindowProc proc) {
    WindowSystem& system = System();
    if (system.window) {
        system.failure = "the page's only window is in use";
        return nullptr;
    }
    if (proc == nullptr || width <= 0 || height <= 0) {
        system.failure = "no window procedure or no size";
        return nullptr;
    }
    system.window = std::make_unique<WindowImpl>();
    system.window->width = width;
    system.window->height = height;
    system.window->proc = proc;
    web::InstallInput();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);
    return system.window.get();
}

void SetWindowOptions(const WindowOptions& options) {
    System().fullscreen = options.fullscreen;
    System().windowScale = options.scale;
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
    web::Post(MsgSize, SizeRestored, PackPoint(window->width, window->height));
    web::Post(MsgActivate, 1, 0);
    system.focused = true;
}

void DestroyGameWindow(Window window) {
    WindowSystem& system = System();
    if (window == nullptr || window != system.window.get()) {
        return;
    }
    system.queue.clear();
    system.window.reset();
}

void SetFullscreen(bool on) {
    System().fullscreen = on;
}
bool IsFullscreen() {
    return System().fullscreen;
}
void SetWindowScale(int scale) {
    System().windowScale = scale;
}
int LargestWindowScale() {
    return 1;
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
    WindowSystem& system = System();
    if (system.queue.empty()) {
        return false;
    }
    *message = system.queue.front();
    system.queue.pop_front();
    return true;
}

bool WaitMessage(Message* message) {
    if (!PeekMessage(message)) {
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
    if (code == MsgCommand && (wParam & 0xFFFF) == CommandClose && window != nullptr) {
        web::Post(MsgDestroy, 0, 0);
    }
    return 0;
}

void PostQuitMessage(int exitCode) {
    System().queue.push_back(Message{nullptr, MsgQuit, static_cast<uintptr_t>(exitCode), 0});
}

void SetTextInput(bool on) {
    System().textInput = on;
}

int RunMainLoop(LoopFrame frame, LoopEnd end, void* arg) {
    WindowSystem& system = System();
    system.frame = frame;
    system.end = end;
    system.arg = arg;
    // 0 frames per second: the browser's display refresh. Does not return.
    emscripten_set_main_loop(BrowserFrame, 0, 1);
    return 0;
}

}  // namespace platform

// The page's side: its test script and its benchmark.
extern "C" {

// Test mode: moves the clock on by ms and runs one frame. 1 while the game
// goes on.
EMSCRIPTEN_KEEPALIVE int zarnoth_web_step(int ms) {
    platform::web::AdvanceFixedClock(static_cast<uint32_t>(ms < 0 ? 0 : ms));
    platform::RunOneFrame();
    return platform::System().frame != nullptr ? 1 : 0;
}

// The page is going away for good: ends the game as closing its window
// does (the current screen leaves, saving what it keeps, such as a new high
// score), running frames until it has ended, at most 60.
EMSCRIPTEN_KEEPALIVE void zarnoth_web_close() {
    auto& system = platform::System();
    if (system.frame == nullptr) {
        return;
    }
    platform::web::Post(platform::MsgCommand, platform::CommandClose, 0);
    for (int i = 0; i < 60 && system.frame != nullptr; ++i) {
        platform::RunOneFrame();
    }
}

// Test mode: queues a message as the browser's input would.
EMSCRIPTEN_KEEPALIVE void zarnoth_web_post(int code, int wParam, int lParam) {
    platform::web::Post(static_cast<uint32_t>(code), static_cast<uintptr_t>(wParam), lParam);
}

// Messages queued and not yet dispatched: the test waits for the input it
// gave to arrive before it runs the next frame.
EMSCRIPTEN_KEEPALIVE int zarnoth_web_queued() {
    return static_cast<int>(platform::System().queue.size());
}

// The frames timed so far and their mean and largest time, in ms; reset
// clears them.
EMSCRIPTEN_KEEPALIVE int zarnoth_web_passes() {
    return platform::System().passes;
}
EMSCRIPTEN_KEEPALIVE double zarnoth_web_pass_mean_ms() {
    const auto& system = platform::System();
    return system.passes > 0 ? system.passSum / system.passes : 0.0;
}
EMSCRIPTEN_KEEPALIVE double zarnoth_web_pass_max_ms() {
    return platform::System().passMax;
}
EMSCRIPTEN_KEEPALIVE void zarnoth_web_pass_reset() {
    auto& system = platform::System();
    system.passes = 0;
    system.passSum = 0.0;
    system.passMax = 0.0;
}

// Whether the game has text input on (typed characters come as MsgChar).
EMSCRIPTEN_KEEPALIVE int zarnoth_web_text_input() {
    return platform::System().textInput ? 1 : 0;
}

// The key a name means (KeyName's names), 0 for none.
EMSCRIPTEN_KEEPALIVE int zarnoth_web_key_from_name(const char* name) {
    return static_cast<int>(platform::KeyFromName(name != nullptr ? name : ""));
}

}  // extern "C"
