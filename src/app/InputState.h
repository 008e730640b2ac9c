// The input flags that the window procedure writes and the screens read:
// one held and one released flag per key slot, and the last stylus touch,
// lift and movement with their points.
#pragma once

#include <cstdint>

#include "platform/Platform.h"
#include "util/Geometry.h"

// The game's key slots. Slots 4 and 5 exist but no key raises them.
enum KeySlot : int {
    KeyA = 0,
    KeyB = 1,
    KeyC = 2,
    KeyApp4 = 3,
    KeyUp = 6,
    KeyDown = 7,
    KeyLeft = 8,
    KeyRight = 9,
    KeyStart = 10,
    KeyDigit0 = 11,  // .. KeyDigit9 = 20
    KeyDigit9 = 20,
    KeyF8 = 21,
    KeyF9 = 22,
};

constexpr int kKeySlotCount = 23;

// No slot: the key is not one the game knows.
constexpr int kNoKeySlot = -1;

// Plain flags: 0 = no, 1 = yes. Screens clear what they consume; the
// context clears everything when the screen changes.
struct InputState {
    int held[kKeySlotCount] = {};
    int released[kKeySlotCount] = {};
    int stylusDown = 0;
    Point stylusDownPos;
    int stylusUp = 0;
    Point stylusUpPos;
    int stylusMoved = 0;
    Point stylusMovePos;

    // All key and stylus flags to 0; the stored points stay.
    void ClearFlags();
};

// The slot a virtual-key code raises under the given key list, or
// kNoKeySlot. The first rule that matches decides: the digit keys (and
// 0x3A, which shares the F8 slot), then the key list's direction and start
// codes, then the four application keys, then the key list's A, B and C
// codes, then F8 and F9.
int KeySlotFor(const platform::KeyList& keys, uint32_t vk);

// The point a stylus message carries: client x in the low 16 bits of
// lParam, y in the high 16 bits, both unsigned; with pixel doubling both are
// halved, as the back buffer is half the window's size.
Point StylusPoint(intptr_t lParam, bool pixelDoubling);
