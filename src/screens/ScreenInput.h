// Taking the frame's input for a screen: the key releases and the stylus
// touch that the front-end screens react to, each flag cleared as it is
// read, and the clearing every screen does when it is entered.
#pragma once

#include "context/InputState.h"
#include "screens/Menu.h"

// Confirm (Start), the four directions, a tap with its point; the B key's
// release is cleared without effect.
MenuInput TakeMenuInput(InputState& input);

// Clears every held and released flag and the stylus touch, so that a key
// already down when a screen starts is not seen by it.
void ClearKeysAndTouch(InputState& input);

// The events of the option screens drawn with the font: the four
// directions and confirm as in menus, back (the quit menu key or the bomb
// key: Escape, X, the controller's Start or B), and a tap with its point.
struct ListInput {
    int up = 0;
    int down = 0;
    int left = 0;
    int right = 0;
    int confirm = 0;
    int back = 0;
    int tap = 0;
    Point tapPoint;
};
ListInput TakeListInput(InputState& input);
