// Clearing the input flags and collecting typed text.
#include "context/InputState.h"

// Resets what was gathered for the screens, collects typed characters and tells whether anything
// was pressed; `textLength` alone marks how much of `text` counts.
void InputState::ClearFlags() {
    for (int i = 0; i < kKeySlotCount; ++i) {
        held[i] = 0;
        released[i] = 0;
    }
    stylusDown = 0;
    stylusUp = 0;
    stylusMoved = 0;
    textLength = 0;
    caughtKind = CaughtNothing;
    caughtCode = 0;
}

void InputState::AddText(char c) {
    if (textLength < kTextCapacity) {
        text[textLength++] = c;
    }
}

bool InputState::AnyPress() const {
    for (int slot = 0; slot < kKeySlotCount; ++slot) {
        // A key already let go still counts through its released flag.
        if (held[slot] != 0 || released[slot] != 0) {
            return true;
        }
    }
    return stylusDown != 0;
}
