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
