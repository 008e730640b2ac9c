// Taking and clearing the input flags that the front-end screens consume.
#include "screens/ScreenInput.h"

namespace {

// Turns the shared input flags into one event record for a screen. Take reads a flag and sets it
// to 0, so an event is delivered once and a later reader of the same InputState does not see it
// again.
int Take(int* flag) {
    const int value = *flag;
    *flag = 0;
    return value;
}

}  // namespace

MenuInput TakeMenuInput(InputState& input) {
    MenuInput events;
    events.confirm = Take(&input.released[KeyStart]);
    events.up = Take(&input.released[KeyUp]);
    events.down = Take(&input.released[KeyDown]);
    events.left = Take(&input.released[KeyLeft]);
    events.right = Take(&input.released[KeyRight]);
    input.released[KeyB] = 0;
    events.tap = Take(&input.stylusDown);
    // The point is copied whether or not there was a tap, so it has meaning only when tap is set.
    events.tapPoint =
        Vec2(static_cast<float>(input.stylusDownPos.x), static_cast<float>(input.stylusDownPos.y));
    return events;
}

ListInput TakeListInput(InputState& input) {
    ListInput events;
    events.up = Take(&input.released[KeyUp]);
    events.down = Take(&input.released[KeyDown]);
    events.left = Take(&input.released[KeyLeft]);
    events.right = Take(&input.released[KeyRight]);
    events.confirm = Take(&input.released[KeyStart]);
    // Both keys are taken before they are combined; a short-circuiting test could leave the second
    // flag set for a later reader.
    const int quitKey = Take(&input.released[KeyA]);
    const int bombKey = Take(&input.released[KeyB]);
    events.back = quitKey | bombKey;
    events.tap = Take(&input.stylusDown);
    events.tapPoint = input.stylusDownPos;
    return events;
}

void ClearKeysAndTouch(InputState& input) {
    for (int i = 0; i < kKeySlotCount; ++i) {
        input.held[i] = 0;
        input.released[i] = 0;
    }
    input.stylusDown = 0;
}
