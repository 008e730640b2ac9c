// Clearing the input flags.
#include "context/InputState.h"

void InputState::ClearFlags() {
    for (int i = 0; i < kKeySlotCount; ++i) {
        held[i] = 0;
        released[i] = 0;
    }
    stylusDown = 0;
    stylusUp = 0;
    stylusMoved = 0;
}
