// Clearing the input flags, the key-code to slot mapping and the stylus
// point carried by window messages.
#include "app/InputState.h"

// Turns raw window input into the form the screens read: a key code becomes an index into the held
// and released arrays, and a packed message parameter becomes a point. Both conversions depend on
// their arguments alone; only the clearing changes stored state.
void InputState::ClearFlags() {
    for (int i = 0; i < kKeySlotCount; ++i) {
        held[i] = 0;
        released[i] = 0;
    }
    stylusDown = 0;
    stylusUp = 0;
    stylusMoved = 0;
}

int KeySlotFor(const platform::KeyList& keys, uint32_t vk) {
    // 0x30 gives 0x30 - 0x25 = 11 (KeyDigit0) and 0x39 gives 20, so the digit slots must stay
    // consecutive.
    if (vk >= 0x30 && vk <= 0x3A) {
        return static_cast<int>(vk - 0x25);
    }
    if (vk == keys.up) {
        return KeyUp;
    }
    if (vk == keys.down) {
        return KeyDown;
    }
    if (vk == keys.left) {
        return KeyLeft;
    }
    if (vk == keys.right) {
        return KeyRight;
    }
    if (vk == keys.start) {
        return KeyStart;
    }
    if (vk >= platform::VkApp1 && vk <= platform::VkApp4) {
        return static_cast<int>(vk - platform::VkApp1);
    }
    if (vk == keys.a) {
        return KeyA;
    }
    if (vk == keys.b) {
        return KeyB;
    }
    if (vk == keys.c) {
        return KeyC;
    }
    if (vk == platform::VkF8) {
        return KeyF8;
    }
    if (vk == platform::VkF9) {
        return KeyF9;
    }
    return kNoKeySlot;
}

Point StylusPoint(intptr_t lParam, bool pixelDoubling) {
    const uint32_t packed = static_cast<uint32_t>(lParam);
    if (pixelDoubling) {
        // Shifting by 17 drops the x half and halves y in one step: 0x00C80064 carries (100, 200)
        // and yields (50, 100).
        return Point(static_cast<int32_t>((packed & 0xFFFF) >> 1),
                     static_cast<int32_t>(packed >> 17));
    }
    return Point(static_cast<int32_t>(packed & 0xFFFF), static_cast<int32_t>(packed >> 16));
}
