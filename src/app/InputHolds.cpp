// Recording and releasing the inputs that hold key slots.
#include "app/InputHolds.h"

int InputHolds::Press(int kind, uint32_t code, int slot) {
    for (int i = 0; i < count; ++i) {
        if (holds[i].kind == kind && holds[i].code == code) {
            return holds[i].slot;  // a repeat
        }
    }
    if (count < kCapacity) {
        holds[count++] = Hold{kind, code, slot};
    }
    return slot;
}

int InputHolds::Release(int kind, uint32_t code, bool* slotStillHeld) {
    *slotStillHeld = false;
    int slot = -1;
    for (int i = 0; i < count; ++i) {
        if (holds[i].kind == kind && holds[i].code == code) {
            slot = holds[i].slot;
            holds[i] = holds[--count];
            break;
        }
    }
    if (slot < 0) {
        return -1;  // not held, or held without a slot
    }
    for (int i = 0; i < count; ++i) {
        if (holds[i].slot == slot) {
            *slotStillHeld = true;
        }
    }
    return slot;
}
