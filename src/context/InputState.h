// The input flags that the window procedure writes and the screens read:
// one held and one released flag per key slot, the last stylus touch,
// lift and movement with their points, the text typed while a screen reads
// text, and the next key or button caught while a screen waits for one.
#pragma once

#include <cstdint>

#include "settings/KeySlot.h"
#include "util/Geometry.h"

// Characters kept between two frames of a screen that reads text; more
// are dropped.
constexpr int kTextCapacity = 32;
// What the text holds besides printable characters.
constexpr char kTextErase = '\b';  // Backspace
constexpr char kTextEnter = '\r';  // Return or keypad Enter

// What a caught press was.
enum CaughtKind : int {
    CaughtNothing = 0,
    CaughtKey = 1,     // code: a platform key code
    CaughtButton = 2,  // code: a platform::PadButton
};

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

    // While textInput is 1, keys that type a character, Return and
    // Backspace are not game keys: what they type is appended to text
    // (Return as kTextEnter, Backspace as kTextErase) for the screen to
    // take. The arrow keys, the other keys and the buttons still raise
    // their slots.
    int textInput = 0;
    char text[kTextCapacity] = {};
    int textLength = 0;

    // While catchNext is 1, the next key or button pressed is stored here
    // and raises no slot; catchNext goes back to 0.
    int catchNext = 0;
    int caughtKind = CaughtNothing;
    uint32_t caughtCode = 0;

    // All key and stylus flags to 0, the text and the caught press
    // forgotten; the stored points and the two modes stay.
    void ClearFlags();
    // Appends a character when there is room.
    void AddText(char c);
    // Whether any key slot is held or was released, or the stylus touched:
    // what ends an idle wait or the attract demo.
    bool AnyPress() const;
};
