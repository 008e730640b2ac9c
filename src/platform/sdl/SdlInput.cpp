// Keyboard and game-controller input: key events become MsgKeyDown /
// MsgKeyUp with their key codes, typed text MsgChar, hot-plugged
// controllers' buttons and sticks MsgPadButtonDown / MsgPadButtonUp; the
// names of keys and buttons; OpenInput and CloseInput.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlKeyMap.h"

namespace platform {
namespace sdl {
namespace {

// Control numbers of the stick directions within one controller's sources
// (buttons use their SDL button number, all below these).
constexpr uint32_t kStickLeft = 0x100;
constexpr uint32_t kStickRight = 0x101;
constexpr uint32_t kStickUp = 0x102;
constexpr uint32_t kStickDown = 0x103;

struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    StickAxis x;
    StickAxis y;
};

struct InputState {
    bool open = false;
    bool controllersActive = false;
    KeyHolds keys;     // key codes held by keyboard keys
    KeyHolds buttons;  // buttons held by controls of controllers
    std::vector<Pad> pads;
};

InputState& Input() {
    static InputState input;
    return input;
}

void PostCode(uint32_t code, uint32_t value) {
    Post(CurrentWindow(), code, value, 0);
}

void PressButton(uint32_t button, uint64_t source) {
    if (Input().buttons.Press(button, source)) {
        PostCode(MsgPadButtonDown, button);
    }
}

void ReleaseButton(uint32_t button, uint64_t source) {
    if (Input().buttons.Release(button, source)) {
        PostCode(MsgPadButtonUp, button);
    }
}

void HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode scancode = key.keysym.scancode;
    if (scancode == SDL_SCANCODE_F11) {
        if (key.type == SDL_KEYDOWN && key.repeat == 0) {
            ToggleFullscreen();
        }
        return;
    }
    const uint32_t code = KeyForEvent(key.keysym);
    if (code == 0) {
        return;
    }
    if (key.type == SDL_KEYDOWN) {
        // Repeats arrive as further key-downs.
        if (Input().keys.Press(code, KeyboardSource(scancode))) {
            PostCode(MsgKeyDown, code);
        }
    } else if (Input().keys.Release(code, KeyboardSource(scancode))) {
        PostCode(MsgKeyUp, code);
    }
}

// Typed text comes as UTF-8; the game takes the printable ASCII part.
void HandleText(const SDL_TextInputEvent& text) {
    for (size_t i = 0; i < sizeof text.text && text.text[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(text.text[i]);
        if (c >= 0x20 && c <= 0x7E) {
            PostCode(MsgChar, c);
        }
    }
}

Pad* FindPad(SDL_JoystickID id) {
    for (Pad& pad : Input().pads) {
        if (pad.id == id) {
            return &pad;
        }
    }
    return nullptr;
}

void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || FindPad(id) != nullptr) {
        return;  // controllers present at start are announced twice
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        SDL_Log("Cannot open game controller %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    Pad pad;
    pad.controller = controller;
    pad.id = id;
    Input().pads.push_back(pad);
}

void ClosePad(SDL_JoystickID id) {
    InputState& input = Input();
    std::vector<uint32_t> nowUp;
    input.buttons.ReleaseController(id, &nowUp);
    for (uint32_t button : nowUp) {
        PostCode(MsgPadButtonUp, button);
    }
    for (auto it = input.pads.begin(); it != input.pads.end(); ++it) {
        if (it->id == id) {
            SDL_GameControllerClose(it->controller);
            input.pads.erase(it);
            return;
        }
    }
}

// A stick axis moved: releases the d-pad direction it left, presses the
// one it reached.
void MoveAxis(Pad* pad, StickAxis* axis, int value, uint32_t negative, uint32_t positive,
              uint32_t negativeControl, uint32_t positiveControl) {
    const int before = axis->Direction();
    const int after = axis->Update(value);
    if (before == after) {
        return;
    }
    if (before < 0) {
        ReleaseButton(negative, ControllerSource(pad->id, negativeControl));
    } else if (before > 0) {
        ReleaseButton(positive, ControllerSource(pad->id, positiveControl));
    }
    if (after < 0) {
        PressButton(negative, ControllerSource(pad->id, negativeControl));
    } else if (after > 0) {
        PressButton(positive, ControllerSource(pad->id, positiveControl));
    }
}

void HandleAxis(const SDL_ControllerAxisEvent& motion) {
    Pad* pad = FindPad(motion.which);
    if (pad == nullptr || !Input().controllersActive) {
        return;
    }
    if (motion.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        MoveAxis(pad, &pad->x, motion.value, PadLeft, PadRight, kStickLeft, kStickRight);
    } else if (motion.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        MoveAxis(pad, &pad->y, motion.value, PadUp, PadDown, kStickUp, kStickDown);
    }
}

void HandleButton(const SDL_ControllerButtonEvent& button) {
    if (FindPad(button.which) == nullptr || !Input().controllersActive) {
        return;
    }
    const uint32_t code = ButtonForEvent(button.button);
    if (code == PadButtonCount) {
        return;
    }
    const uint64_t source = ControllerSource(button.which, button.button);
    if (button.type == SDL_CONTROLLERBUTTONDOWN) {
        PressButton(code, source);
    } else {
        ReleaseButton(code, source);
    }
}

}  // namespace

bool HandleInputEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            return true;
        case SDL_TEXTINPUT:
            HandleText(event.text);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            if (Input().open) {
                OpenPad(event.cdevice.which);  // a device index
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(event.cdevice.which);  // an instance id
            return true;
        case SDL_CONTROLLERAXISMOTION:
            HandleAxis(event.caxis);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandleButton(event.cbutton);
            return true;
        default:
            return false;
    }
}

void ForgetHeldKeys() {
    Input().keys.Forget();
    Input().buttons.Forget();
    // A stick that stays pushed must press its direction again once it moves.
    for (Pad& pad : Input().pads) {
        pad.x = StickAxis();
        pad.y = StickAxis();
    }
}

void SetControllersActive(bool active) {
    Input().controllersActive = active;
}

}  // namespace sdl

// Opens the game-controller subsystem; controllers already plugged in
// announce themselves as added, like those plugged in later. The keyboard
// needs nothing, so input opens even where no controller support exists.
bool OpenInput() {
    sdl::InputState& input = sdl::Input();
    if (input.open) {
        return true;
    }
    // Whether the game hears a controller is decided here (see
    // SetControllersActive), not by SDL's keyboard focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_Log("No game controller support: %s", SDL_GetError());
    } else {
        input.open = true;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            sdl::OpenPad(i);
        }
    }
    return true;
}

std::string KeyName(uint32_t key) {
    return SDL_GetKeyName(static_cast<SDL_Keycode>(key));
}

uint32_t KeyFromName(const std::string& name) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    return key == SDLK_UNKNOWN ? VkNone : static_cast<uint32_t>(key);
}

std::string ButtonName(uint32_t button) {
    if (button >= PadButtonCount) {
        return "";
    }
    const char* name =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return name != nullptr ? name : "";
}

uint32_t ButtonFromName(const std::string& name) {
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    return button == SDL_CONTROLLER_BUTTON_INVALID ? PadButtonCount : static_cast<uint32_t>(button);
}

void SetTextInput(bool on) {
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void CloseInput() {
    sdl::InputState& input = sdl::Input();
    if (!input.open) {
        return;
    }
    for (sdl::Pad& pad : input.pads) {
        SDL_GameControllerClose(pad.controller);
    }
    input.pads.clear();
    input.open = false;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace platform
