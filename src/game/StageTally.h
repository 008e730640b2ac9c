// StageTally: what the player did in the stage being played, for the tally
// on the stage clear banner: kills, items taken and seconds of play. Reset
// when a stage starts; held in memory only (a continued stage counts from
// the moment it was continued).
#pragma once

#include <cstdint>

struct StageTally {
    int32_t kills = 0;
    int32_t items = 0;
    float seconds = 0.0f;  // of the play phase
};
