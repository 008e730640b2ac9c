// Pieces of the headless machine that its parts share: each part resets
// its own state, and Reset() in HeadlessMachine.cpp calls them all.
#pragma once

#include "platform/Platform.h"

namespace platform::headless {

void ResetWindowAndQueue();
void ResetDisplay();
void ResetSystem();

// The live window, or null. Input posted by the test goes to it.
Window CurrentWindow();

}  // namespace platform::headless
