// The pilot's decisions as key presses and releases.
#include "PilotKeys.h"

#include "context/InputState.h"

namespace {

// A key held down from now, or let go now when it was held: as the
// program raises the flags for a key going down and coming up.
void Hold(InputState* input, int slot, bool down) {
    if (down && input->held[slot] == 0) {
        input->held[slot] = 1;
    } else if (!down && input->held[slot] != 0) {
        input->held[slot] = 0;
        input->released[slot] = 1;
    }
}

}  // namespace

void PilotKeys::Press(const World& world, InputState* input) {
    Hold(input, KeyC, true);
    PilotCommand command;
    if (!DecidePilot(world, skill, &memory, &command)) {
        command = PilotCommand();
    }
    Hold(input, KeyUp, command.up != 0);
    Hold(input, KeyDown, command.down != 0);
    Hold(input, KeyLeft, command.left != 0);
    Hold(input, KeyRight, command.right != 0);
    if (command.bomb) {
        input->released[KeyB] = 1;  // down and up between two frames
    }
}
