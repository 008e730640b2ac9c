// Key and button codes of SDL events, shared holds and the stick's
// hysteresis.
#include "platform/sdl/SdlKeyMap.h"

#include <algorithm>

#include "platform/Platform.h"

namespace platform::sdl {

// The game numbers buttons and keys as SDL does.
constexpr bool Same(int sdl, uint32_t game) {
    return static_cast<uint32_t>(sdl) == game;
}
// KeyForEvent and ButtonForEvent hand SDL's numbers on by a plain cast, with no table between. A
// mismatch among these samples stops the build instead of sending the game wrong codes.
static_assert(Same(SDL_CONTROLLER_BUTTON_A, PadA) && Same(SDL_CONTROLLER_BUTTON_START, PadStart) &&
              Same(SDL_CONTROLLER_BUTTON_DPAD_UP, PadUp) &&
              Same(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadRight) &&
              Same(SDL_CONTROLLER_BUTTON_TOUCHPAD, PadTouchpad) &&
              Same(SDL_CONTROLLER_BUTTON_MAX, PadButtonCount));
static_assert(Same(SDLK_RETURN, VkReturn) && Same(SDLK_ESCAPE, VkEscape) &&
              Same(SDLK_SPACE, VkSpace) && Same(SDLK_0, VkDigit0) && Same(SDLK_a, VkA) &&
              Same(SDLK_z, VkZ) && Same(SDLK_F1, VkF1) && Same(SDLK_F11, VkF11) &&
              Same(SDLK_UP, VkUp) && Same(SDLK_LEFT, VkLeft) &&
              Same(SDLK_KP_ENTER, VkKeypadEnter) && Same(SDLK_KP_1, VkKeypad1) &&
              Same(SDLK_KP_0, VkKeypad0) && Same(SDLK_LCTRL, VkLeftCtrl) &&
              Same(SDLK_RALT, VkRightAlt) && Same(SDLK_BACKSPACE, VkBackspace) &&
              Same(SDLK_DELETE, VkDelete));

// The 0 returned here makes HandleKey drop the event.
uint32_t KeyForEvent(const SDL_Keysym& key) {
    if (key.scancode == SDL_SCANCODE_F11 || key.sym == SDLK_UNKNOWN) {
        return 0;
    }
    return static_cast<uint32_t>(key.sym);
}

// SDL's invalid button, -1, arrives as 255 in a uint8_t and so ends as PadButtonCount, which
// HandleButton ignores.
uint32_t ButtonForEvent(uint8_t button) {
    return button < PadButtonCount ? static_cast<uint32_t>(button) : uint32_t{PadButtonCount};
}

uint64_t KeyboardSource(SDL_Scancode scancode) {
    return static_cast<uint32_t>(scancode);
}

// Controller sources carry the instance id plus one in the high half, so
// they never meet a keyboard source (high half 0).
uint64_t ControllerSource(SDL_JoystickID controller, uint32_t control) {
    // Controller 0 with control 0x100 gives 0x100000100. Ids must not be negative: -1 would become
    // 0xFFFFFFFF, and adding one then shifting leaves a high half of 0, the keyboard's. OpenPad
    // turns negative ids away.
    const uint64_t owner = static_cast<uint64_t>(static_cast<uint32_t>(controller)) + 1;
    return (owner << 32) | control;
}

bool KeyHolds::Press(uint32_t vk, uint64_t source) {
    // A repeat adds no second hold, so a single Release undoes any number of presses from one
    // source.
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
    // Asked after the erase, so only other sources count. With d-pad and stick both holding PadUp,
    // the first release returns false and the second true.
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
    // Held is asked only after the sweep: during it, a code could still seem held by another
    // control of the same controller whose hold is about to go.
    for (uint32_t vk : released) {
        if (!Held(vk)) {
            nowUp->push_back(vk);
        }
    }
}

void KeyHolds::Forget() {
    holds_.clear();
}

void KeyHolds::ReleaseController(SDL_JoystickID controller, std::vector<uint32_t>* nowUp) {
    // Control 0 leaves the low half empty; the shift keeps just the owner to compare.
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
    // From rest, 12000 stays 0 and 17000 gives 1; back at 12000 it is still 1, and at 10000 it is
    // 0. A jump from 17000 to -20000 fails the sign test and returns -1 at once, so MoveAxis
    // releases one direction and presses the other in one call.
    if (direction_ != 0 && sign == direction_ && magnitude > kReleaseAt) {
        return direction_;  // still pushed this way
    }
    direction_ = magnitude >= kPressAt ? sign : 0;
    return direction_;
}

}  // namespace platform::sdl
