// Keyboard and game-controller input: key events and hot-plugged
// controllers become MsgKeyDown / MsgKeyUp with the game's virtual keys;
// OpenInput and CloseInput.
#include <SDL.h>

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
    KeyHolds holds;
    std::vector<Pad> pads;
};

InputState& Input() {
    static InputState input;
    return input;
}

void PostKey(uint32_t code, uint32_t vk) {
    Post(CurrentWindow(), code, vk, 0);
}

void PostKeysUp(const std::vector<uint32_t>& keys) {
    for (uint32_t vk : keys) {
        PostKey(MsgKeyUp, vk);
    }
}

void Press(uint32_t vk, uint64_t source) {
    if (Input().holds.Press(vk, source)) {
        PostKey(MsgKeyDown, vk);
    }
}

void Release(uint32_t vk, uint64_t source) {
    if (Input().holds.Release(vk, source)) {
        PostKey(MsgKeyUp, vk);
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
    const uint32_t vk = VirtualKeyForScancode(scancode);
    if (vk == 0) {
        return;
    }
    if (key.type == SDL_KEYDOWN) {
        Press(vk, KeyboardSource(scancode));  // repeats arrive as further key-downs
    } else {
        Release(vk, KeyboardSource(scancode));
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
    input.holds.ReleaseController(id, &nowUp);
    PostKeysUp(nowUp);
    for (auto it = input.pads.begin(); it != input.pads.end(); ++it) {
        if (it->id == id) {
            SDL_GameControllerClose(it->controller);
            input.pads.erase(it);
            return;
        }
    }
}

// A stick axis moved: releases the direction it left, presses the one it
// reached.
void MoveAxis(Pad* pad, StickAxis* axis, int value, uint32_t negativeVk, uint32_t positiveVk,
              uint32_t negativeControl, uint32_t positiveControl) {
    const int before = axis->Direction();
    const int after = axis->Update(value);
    if (before == after) {
        return;
    }
    if (before < 0) {
        Release(negativeVk, ControllerSource(pad->id, negativeControl));
    } else if (before > 0) {
        Release(positiveVk, ControllerSource(pad->id, positiveControl));
    }
    if (after < 0) {
        Press(negativeVk, ControllerSource(pad->id, negativeControl));
    } else if (after > 0) {
        Press(positiveVk, ControllerSource(pad->id, positiveControl));
    }
}

void HandleAxis(const SDL_ControllerAxisEvent& motion) {
    Pad* pad = FindPad(motion.which);
    if (pad == nullptr || !Input().controllersActive) {
        return;
    }
    if (motion.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        MoveAxis(pad, &pad->x, motion.value, VkLeft, VkRight, kStickLeft, kStickRight);
    } else if (motion.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        MoveAxis(pad, &pad->y, motion.value, VkUp, VkDown, kStickUp, kStickDown);
    }
}

void HandleButton(const SDL_ControllerButtonEvent& button) {
    if (FindPad(button.which) == nullptr || !Input().controllersActive) {
        return;
    }
    const uint32_t vk = VirtualKeyForButton(static_cast<SDL_GameControllerButton>(button.button));
    if (vk == 0) {
        return;
    }
    const uint64_t source = ControllerSource(button.which, button.button);
    if (button.type == SDL_CONTROLLERBUTTONDOWN) {
        Press(vk, source);
    } else {
        Release(vk, source);
    }
}

}  // namespace

bool HandleInputEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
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

void ReleaseAllKeys() {
    std::vector<uint32_t> nowUp;
    Input().holds.ReleaseAll(&nowUp);
    PostKeysUp(nowUp);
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
