// zdc play: runs the real game on the headless machine with a built Data
// folder, starts it at a stage and lets a simple pilot fly it (steering
// toward enemies and items, dodging shots, firing all the time), saving
// frames as PNG along the way and printing how the stage went: when the
// checkpoint ships came and fell, when the boss came and fell, how long the
// stage lasted. It is how the stages are looked at and timed.
#pragma once

#include <string>

struct PlayOptions {
    std::string dataDir;
    std::string outDir;       // PNG frames go here; empty: none
    int stage = 1;            // 1-based stage to start at
    int stages = 1;           // how many stages to fly, one after the other
    float shotEvery = 20.0f;  // seconds of play between frames; 0: only events
    bool immortal = true;     // keep the pilot's ship whole (for timing)
    bool weapons = false;     // show every weapon line and the bomb at the start
    float maxSeconds = 600;   // give up after this long in one stage
};

// False with *error when the game cannot run; *report gets the account.
bool RunPlay(const PlayOptions& options, std::string* report, std::string* error);
