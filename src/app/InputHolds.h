// Which keyboard keys and controller buttons hold which key slot. A slot
// is released only when the last input holding it lets go, and the release
// of an input the game did not see go down (or forgot when the window lost
// the focus) counts for nothing.
#pragma once

#include <cstdint>

class InputHolds {
public:
    // More inputs held at once than any player uses; further ones are not
    // recorded (their slot is still raised, their release is not heard).
    static constexpr int kCapacity = 32;

    // Records that the input (a CaughtKind and its code) holds the slot (-1:
    // none) and returns the slot it holds: a repeat keeps the slot of the
    // first press.
    int Press(int kind, uint32_t code, int slot);
    // The slot the input held, or -1 when it held none. *slotStillHeld
    // tells whether another input still holds that slot.
    int Release(int kind, uint32_t code, bool* slotStillHeld);
    // Forgets every hold.
    void Forget() { count = 0; }
    int Count() const { return count; }

private:
    struct Hold {
        int kind;
        uint32_t code;
        int slot;
    };
    Hold holds[kCapacity] = {};
    int count = 0;
};
