// The browser's input as the SDL backend gives it: keys by what they mean
// on the player's layout (a letter is its letter, other keys their SDL
// position codes), typed text as MsgChar, controllers of the Gamepad API
// as pad buttons with the left stick as the d-pad, the mouse's left button
// and the first finger on the canvas as the stylus, and the page's
// on-screen buttons as pad buttons of a controller of their own.
//
// A key or button held by several sources (two controllers, a controller
// and the on-screen button) is one press: it goes up with the last of them.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/Platform.h"
#include "platform/common/KeyNames.h"
#include "platform/web/WebBackend.h"

// The canvas's place in the page, in CSS pixels: left, top, width, height.
EM_JS(void, zarnoth_canvas_rect, (double* out), {
    const r = Module.canvas.getBoundingClientRect();
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});

namespace platform {
namespace {

constexpr uintptr_t kStylusTouching = 1;
constexpr int kMaxPads = 4;
// Sources of pad buttons: each controller's controls, then the page's buttons.
constexpr int kControlsPerPad = 64;
constexpr int kOnScreenSource = kMaxPads * kControlsPerPad;
// The standard mapping's buttons, in its order, as pad buttons.
constexpr PadButton kStandardButtons[] = {
    PadA,
    PadB,
    PadX,
    PadY,
    PadLeftShoulder,
    PadRightShoulder,
    PadButtonCount /* left trigger */,
    PadButtonCount /* right trigger */,
    PadBack,
    PadStart,
    PadLeftStick,
    PadRightStick,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadGuide,
};
constexpr int kStandardCount = sizeof(kStandardButtons) / sizeof(kStandardButtons[0]);
// The stick's thresholds, as the SDL backend's (of 1).
constexpr double kStickPressAt = 16000.0 / 32767.0;
constexpr double kStickReleaseAt = 10000.0 / 32767.0;

struct CodeKey {
    const char* code;
    uint32_t key;
};

// DOM key codes (the key's place) of the keys that type no letter.
constexpr CodeKey kCodeKeys[] = {
    {"Enter", VkReturn},
    {"Escape", VkEscape},
    {"Backspace", VkBackspace},
    {"Tab", VkTab},
    {"Space", VkSpace},
    {"Delete", VkDelete},
    {"Minus", '-'},
    {"Equal", '='},
    {"BracketLeft", '['},
    {"BracketRight", ']'},
    {"Backslash", '\\'},
    {"Semicolon", ';'},
    {"Quote", '\''},
    {"Backquote", '`'},
    {"Comma", ','},
    {"Period", '.'},
    {"Slash", '/'},
    {"CapsLock", 0x40000039},
    {"PrintScreen", 0x40000046},
    {"ScrollLock", 0x40000047},
    {"Pause", 0x40000048},
    {"Insert", 0x40000049},
    {"Home", 0x4000004A},
    {"PageUp", 0x4000004B},
    {"End", 0x4000004D},
    {"PageDown", 0x4000004E},
    {"ArrowRight", VkRight},
    {"ArrowLeft", VkLeft},
    {"ArrowDown", VkDown},
    {"ArrowUp", VkUp},
    {"NumLock", 0x40000053},
    {"NumpadDivide", 0x40000054},
    {"NumpadMultiply", 0x40000055},
    {"NumpadSubtract", 0x40000056},
    {"NumpadAdd", 0x40000057},
    {"NumpadEnter", VkKeypadEnter},
    {"Numpad0", VkKeypad0},
    {"NumpadDecimal", 0x40000063},
    {"ControlLeft", VkLeftCtrl},
    {"ShiftLeft", VkLeftShift},
    {"AltLeft", VkLeftAlt},
    {"MetaLeft", 0x400000E3},
    {"ControlRight", VkRightCtrl},
    {"ShiftRight", VkRightShift},
    {"AltRight", VkRightAlt},
    {"MetaRight", 0x400000E7},
};

struct Pad {
    bool connected = false;
    bool held[kStandardCount] = {};
    int x = 0;  // the stick's direction: -1, 0, +1
    int y = 0;
};

struct InputState {
    bool installed = false;
    bool open = false;
    std::map<std::string, uint32_t> keys;  // DOM code -> the key it holds
    int buttonHolds[PadButtonCount] = {};  // sources holding each button
    uint64_t sourcesHeld[PadButtonCount] = {};
    std::map<int, bool> sourceDown;  // source * PadButtonCount + button
    Pad pads[kMaxPads];
    bool stylusDown = false;
    long touchId = -1;  // the finger that is the stylus, -1 for none
};

InputState& Input() {
    static InputState input;
    return input;
}

// The key of a DOM keyboard event: a letter or digit as the layout types
// it (lower case), the others by their place.
uint32_t KeyOfEvent(const EmscriptenKeyboardEvent& event) {
    const char* key = event.key;
    if (key[0] != '\0' && key[1] == '\0' && std::isalpha(static_cast<unsigned char>(key[0]))) {
        return static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(key[0])));
    }
    const char* code = event.code;
    if (std::strncmp(code, "Key", 3) == 0 && code[3] != '\0' && code[4] == '\0') {
        return static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(code[3])));
    }
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9') {
        return static_cast<uint32_t>(code[5]);
    }
    if (std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '1' && code[6] <= '9' &&
        code[7] == '\0') {
        return VkKeypad1 + static_cast<uint32_t>(code[6] - '1');
    }
    if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        const int number = std::atoi(code + 1);
        if (number >= 1 && number <= 12) {
            return VkF1 + static_cast<uint32_t>(number - 1);
        }
    }
    for (const CodeKey& entry : kCodeKeys) {
        if (std::strcmp(code, entry.code) == 0) {
            return entry.key;
        }
    }
    return VkNone;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    InputState& input = Input();
    const uint32_t key = KeyOfEvent(*event);
    if (key == VkNone) {
        return EM_FALSE;
    }
    const std::string code = event->code;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        if (event->repeat || input.keys.count(code) != 0) {
            return EM_TRUE;
        }
        input.keys[code] = key;
        web::Post(MsgKeyDown, key, 0);
        const unsigned char typed = static_cast<unsigned char>(event->key[0]);
        if (web::TextInputOn() && event->key[1] == '\0' && IsTextKey(typed) && !event->ctrlKey &&
            !event->metaKey) {
            web::Post(MsgChar, typed, 0);
        }
    } else {
        auto it = input.keys.find(code);
        if (it == input.keys.end()) {
            return EM_TRUE;
        }
        const uint32_t held = it->second;
        input.keys.erase(it);
        web::Post(MsgKeyUp, held, 0);
    }
    // The browser's own shortcuts (reload, the developer tools) stay its own.
    return (event->ctrlKey || event->metaKey || (key >= VkF1 && key <= VkF1 + 11)) ? EM_FALSE
                                                                                   : EM_TRUE;
}

void PressButton(uint32_t button, int source) {
    if (button >= PadButtonCount) {
        return;
    }
    InputState& input = Input();
    const int slot = source * static_cast<int>(PadButtonCount) + static_cast<int>(button);
    if (input.sourceDown[slot]) {
        return;
    }
    input.sourceDown[slot] = true;
    if (input.buttonHolds[button]++ == 0) {
        web::Post(MsgPadButtonDown, button, 0);
    }
}

void ReleaseButton(uint32_t button, int source) {
    if (button >= PadButtonCount) {
        return;
    }
    InputState& input = Input();
    const int slot = source * static_cast<int>(PadButtonCount) + static_cast<int>(button);
    if (!input.sourceDown[slot]) {
        return;
    }
    input.sourceDown[slot] = false;
    if (--input.buttonHolds[button] == 0) {
        web::Post(MsgPadButtonUp, button, 0);
    }
}

// The canvas point of a point in the page, in the game's pixels; false
// outside the canvas.
bool CanvasPoint(double clientX, double clientY, int* x, int* y, bool clamp) {
    double rect[4] = {};
    zarnoth_canvas_rect(rect);
    if (rect[2] <= 0.0 || rect[3] <= 0.0) {
        return false;
    }
    double gx = (clientX - rect[0]) * ScreenWidth() / rect[2];
    double gy = (clientY - rect[1]) * ScreenHeight() / rect[3];
    const bool inside = gx >= 0.0 && gy >= 0.0 && gx < ScreenWidth() && gy < ScreenHeight();
    if (!inside && !clamp) {
        return false;
    }
    gx = gx < 0.0 ? 0.0 : (gx > ScreenWidth() - 1 ? ScreenWidth() - 1 : gx);
    gy = gy < 0.0 ? 0.0 : (gy > ScreenHeight() - 1 ? ScreenHeight() - 1 : gy);
    *x = static_cast<int>(gx);
    *y = static_cast<int>(gy);
    return true;
}

// The stylus goes down only on the canvas; once down it follows the
// pointer anywhere (clamped to the screen's edge) until it lifts.
void Stylus(uint32_t code, double clientX, double clientY) {
    InputState& input = Input();
    int x = 0;
    int y = 0;
    if (code == MsgLButtonDown) {
        if (input.stylusDown || !CanvasPoint(clientX, clientY, &x, &y, false)) {
            return;
        }
        input.stylusDown = true;
        web::Post(MsgLButtonDown, kStylusTouching, PackPoint(x, y));
        return;
    }
    if (!input.stylusDown) {
        return;
    }
    CanvasPoint(clientX, clientY, &x, &y, true);
    if (code == MsgLButtonUp) {
        input.stylusDown = false;
        web::Post(MsgLButtonUp, 0, PackPoint(x, y));
    } else {
        web::Post(MsgMouseMove, kStylusTouching, PackPoint(x, y));
    }
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (event->button != 0 || Input().touchId >= 0) {
        return EM_FALSE;
    }
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            Stylus(MsgLButtonDown, event->clientX, event->clientY);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            Stylus(MsgLButtonUp, event->clientX, event->clientY);
            break;
        default:
            if ((event->buttons & 1) != 0) {
                Stylus(MsgMouseMove, event->clientX, event->clientY);
            }
            break;
    }
    return EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    InputState& input = Input();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) {
            continue;
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (input.touchId < 0 && !input.stylusDown) {
                Stylus(MsgLButtonDown, touch.clientX, touch.clientY);
                if (input.stylusDown) {
                    input.touchId = touch.identifier;
                }
            }
        } else if (touch.identifier == input.touchId) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                Stylus(MsgMouseMove, touch.clientX, touch.clientY);
            } else {
                Stylus(MsgLButtonUp, touch.clientX, touch.clientY);
                input.touchId = -1;
            }
        }
    }
    // No scrolling, zooming or mouse events made up from the touch.
    return EM_TRUE;
}

void MoveStick(int pad, int* direction, double value, uint32_t negative, uint32_t positive,
               int control) {
    const double magnitude = value < 0.0 ? -value : value;
    const int sign = value < 0.0 ? -1 : 1;
    int after = 0;
    if (*direction != 0 && sign == *direction && magnitude > kStickReleaseAt) {
        after = *direction;
    } else {
        after = magnitude >= kStickPressAt ? sign : 0;
    }
    if (after == *direction) {
        return;
    }
    const int source = pad * kControlsPerPad + control;
    if (*direction < 0) {
        ReleaseButton(negative, source);
    } else if (*direction > 0) {
        ReleaseButton(positive, source + 1);
    }
    if (after < 0) {
        PressButton(negative, source);
    } else if (after > 0) {
        PressButton(positive, source + 1);
    }
    *direction = after;
}

void ReleasePad(int index) {
    Pad& pad = Input().pads[index];
    for (int b = 0; b < kStandardCount; ++b) {
        if (pad.held[b]) {
            ReleaseButton(kStandardButtons[b], index * kControlsPerPad + b);
            pad.held[b] = false;
        }
    }
    MoveStick(index, &pad.x, 0.0, PadLeft, PadRight, 32);
    MoveStick(index, &pad.y, 0.0, PadUp, PadDown, 34);
    pad.connected = false;
}

}  // namespace

namespace web {

void InstallInput() {
    InputState& input = Input();
    if (input.installed) {
        return;
    }
    input.installed = true;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(window, nullptr, EM_FALSE, OnKey);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(window, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(window, nullptr, EM_FALSE, OnMouse);
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_FALSE, OnTouch);
}

void PollGamepads() {
    InputState& input = Input();
    if (!input.open || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    const int count = emscripten_get_num_gamepads();
    for (int index = 0; index < kMaxPads; ++index) {
        EmscriptenGamepadEvent state;
        // Only pads the browser maps to the standard layout have known
        // buttons; others would press arbitrary ones.
        const bool connected =
            index < count &&
            emscripten_get_gamepad_status(index, &state) == EMSCRIPTEN_RESULT_SUCCESS &&
            state.connected && std::strcmp(state.mapping, "standard") == 0;
        Pad& pad = input.pads[index];
        if (!connected) {
            if (pad.connected) {
                ReleasePad(index);
            }
            continue;
        }
        pad.connected = true;
        for (int b = 0; b < kStandardCount && b < state.numButtons; ++b) {
            const bool down = state.digitalButton[b] != 0;
            if (down != pad.held[b]) {
                pad.held[b] = down;
                if (down) {
                    PressButton(kStandardButtons[b], index * kControlsPerPad + b);
                } else {
                    ReleaseButton(kStandardButtons[b], index * kControlsPerPad + b);
                }
            }
        }
        if (state.numAxes >= 2) {
            MoveStick(index, &pad.x, state.axis[0], PadLeft, PadRight, 32);
            MoveStick(index, &pad.y, state.axis[1], PadUp, PadDown, 34);
        }
    }
}

void ReleaseHeld() {
    InputState& input = Input();
    for (const auto& [code, key] : input.keys) {
        Post(MsgKeyUp, key, 0);
    }
    input.keys.clear();
    for (int index = 0; index < kMaxPads; ++index) {
        if (input.pads[index].connected) {
            ReleasePad(index);
        }
    }
    for (uint32_t b = 0; b < PadButtonCount; ++b) {
        ReleaseButton(b, kOnScreenSource);
    }
    if (input.stylusDown) {
        input.stylusDown = false;
        input.touchId = -1;
        Post(MsgLButtonUp, 0, 0);
    }
}

}  // namespace web

bool OpenInput() {
    Input().open = true;
    return true;
}

void CloseInput() {
    Input().open = false;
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

}  // namespace platform

extern "C" {

// The page's on-screen buttons: a pad button pressed (down 1) or let go.
EMSCRIPTEN_KEEPALIVE void zarnoth_web_screen_button(int button, int down) {
    if (button < 0) {
        return;
    }
    if (down != 0) {
        platform::PressButton(static_cast<uint32_t>(button), platform::kOnScreenSource);
    } else {
        platform::ReleaseButton(static_cast<uint32_t>(button), platform::kOnScreenSource);
    }
}

}  // extern "C"
