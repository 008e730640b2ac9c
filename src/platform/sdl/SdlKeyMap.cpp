// The key map from keyboard keys and controller buttons to virtual keys,
// shared key holds and the stick's hysteresis.
#include "platform/sdl/SdlKeyMap.h"

#include <algorithm>

#include "platform/Platform.h"

namespace platform::sdl {

uint32_t VirtualKeyForScancode(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            return VkUp;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            return VkDown;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            return VkLeft;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            return VkRight;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return VkReturn;
        case SDL_SCANCODE_ESCAPE:
            return VkApp1;
        case SDL_SCANCODE_X:
            return VkApp2;
        case SDL_SCANCODE_Z:
        case SDL_SCANCODE_LCTRL:
            return VkApp3;
        case SDL_SCANCODE_SPACE:
            return VkApp4;
        case SDL_SCANCODE_0:
        case SDL_SCANCODE_KP_0:
            return VkDigit0;
        case SDL_SCANCODE_F8:
            return VkF8;
        case SDL_SCANCODE_F9:
            return VkF9;
        default:
            break;
    }
    // SDL numbers the digit keys 1..9 then 0, both on the main block and
    // on the keypad.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return VkDigit0 + 1 + (scancode - SDL_SCANCODE_1);
    }
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return VkDigit0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    }
    return 0;
}

uint32_t VirtualKeyForButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return VkUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return VkDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return VkLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return VkRight;
        case SDL_CONTROLLER_BUTTON_A:  // south
            return VkReturn;
        case SDL_CONTROLLER_BUTTON_B:  // east
            return VkApp2;
        case SDL_CONTROLLER_BUTTON_X:  // west
            return VkApp3;
        case SDL_CONTROLLER_BUTTON_START:
            return VkApp1;
        default:
            return 0;
    }
}

uint64_t KeyboardSource(SDL_Scancode scancode) {
    return static_cast<uint32_t>(scancode);
}

// Controller sources carry the instance id plus one in the high half, so
// they never meet a keyboard source (high half 0).
uint64_t ControllerSource(SDL_JoystickID controller, uint32_t control) {
    const uint64_t owner = static_cast<uint64_t>(static_cast<uint32_t>(controller)) + 1;
    return (owner << 32) | control;
}

bool KeyHolds::Press(uint32_t vk, uint64_t source) {
    const bool known = std::any_of(holds_.begin(), holds_.end(), [&](const Hold& hold) {
        return hold.vk == vk && hold.source == source;
    });
    if (!known) {
        holds_.push_back(Hold{vk, source});
    }
    return true;
}

bool KeyHolds::Release(uint32_t vk, uint64_t source) {
    const auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& hold) {
        return hold.vk == vk && hold.source == source;
    });
    if (it == holds_.end()) {
        return false;  // never pressed here (held before the window had focus)
    }
    holds_.erase(it);
    return !Held(vk);
}

template <typename Match>
void KeyHolds::ReleaseWhere(Match match, std::vector<uint32_t>* nowUp) {
    std::vector<uint32_t> released;
    for (auto it = holds_.begin(); it != holds_.end();) {
        if (match(*it)) {
            if (std::find(released.begin(), released.end(), it->vk) == released.end()) {
                released.push_back(it->vk);
            }
            it = holds_.erase(it);
        } else {
            ++it;
        }
    }
    for (uint32_t vk : released) {
        if (!Held(vk)) {
            nowUp->push_back(vk);
        }
    }
}

void KeyHolds::ReleaseAll(std::vector<uint32_t>* nowUp) {
    ReleaseWhere([](const Hold&) { return true; }, nowUp);
}

void KeyHolds::ReleaseController(SDL_JoystickID controller, std::vector<uint32_t>* nowUp) {
    const uint64_t owner = ControllerSource(controller, 0) >> 32;
    ReleaseWhere([owner](const Hold& hold) { return (hold.source >> 32) == owner; }, nowUp);
}

bool KeyHolds::Held(uint32_t vk) const {
    return std::any_of(holds_.begin(), holds_.end(),
                       [vk](const Hold& hold) { return hold.vk == vk; });
}

int StickAxis::Update(int value) {
    const int magnitude = value < 0 ? -value : value;
    const int sign = value < 0 ? -1 : 1;
    if (direction_ != 0 && sign == direction_ && magnitude > kReleaseAt) {
        return direction_;  // still pushed this way
    }
    direction_ = magnitude >= kPressAt ? sign : 0;
    return direction_;
}

}  // namespace platform::sdl
