// Pieces of the headless machine that its parts share: each part resets
// its own state, and Reset() in HeadlessMachine.cpp calls them all.
#pragma once

#include "platform/Platform.h"

namespace platform::headless {

void ResetWindowAndQueue();
void ResetDisplay();
void ResetSystem();
// Forgets what the virtual audio device heard (the outputs are the caller's).
void ResetAudioDevice();

// The live window, or null. Input posted by the test goes to it.
Window CurrentWindow();

}  // namespace platform::headless
