// The game's key slots: the index of each key's held and released flags
// in the input flags (context/InputState.h), and what a binding raises.
#pragma once

// Slots 4 and 5 exist but no key raises them.
enum KeySlot : int {
    KeyA = 0,  // the quit menu
    KeyB = 1,  // bomb; in the quit menu, quit
    KeyC = 2,  // fire while held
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
