// The attract demos of the built Data: "Demo1.zrp" to "Demo<n>.zrp", one
// replay per stage, flown by the pilot on the game's keys and recorded by
// the game itself when the Data is built, so that they always play the
// game of this build. The main menu left idle plays them in turn.
#pragma once

#include <string>

#include "Build.h"

// Seconds of play in each demo, the stage's intro included.
constexpr float kDemoSeconds = 50.0f;

// Records the demos of stages 1 to stageCount (at most the main menu's
// kMaxDemos) from the built Data folder at dataDir, which it only reads:
// the games run in a scratch game folder whose user folder takes what the
// game writes. The headless machine is reset afterwards. False with *error
// when a game cannot run or a file cannot be written.
bool RecordDemos(const std::string& dataDir, int stageCount, const DataFileWriter& write,
                 std::string* error);
