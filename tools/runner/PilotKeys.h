// The pilot on the game's own keys: its decisions pressed and let go as a
// player's keys would be, into the input flags the gameplay reads (and
// records), so that a game it flies is a replay like any other.
#pragma once

#include "PlayPilot.h"

struct InputState;

class PilotKeys {
public:
    explicit PilotKeys(const PilotSkill& level) : skill(level) {}

    // Before a frame: the keys for the world as it stands. Fire (KeyC) is
    // held all the time, the direction keys are held while the pilot steers
    // that way and let go when it stops (and while it leaves the steering
    // alone), and a bomb is the bomb key (KeyB) pressed and let go within
    // the frame. Reads the world only.
    void Press(const World& world, InputState* input);

private:
    PilotSkill skill;
    PilotMemory memory;
};
