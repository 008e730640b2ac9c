// The input flags that the window procedure writes and the screens read:
// one held and one released flag per key slot, and the last stylus touch,
// lift and movement with their points.
#pragma once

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
