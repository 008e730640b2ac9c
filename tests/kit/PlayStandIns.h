// Stand-in gameplay content for end-to-end tests and benchmarks, used
// where the built Data does not hold the game's own yet: plain coloured
// sprites for the player (entry 0), the enemies (1), bullets and explosions
// (23) and items (27), drawn from one bitmap "Data\StandIn.bmp", and a
// stage file of shooting "fodder" (1500 points each) followed by
// indestructible ramming chasers, the last of which is the boss.
#pragma once

#include "game/StageFormat.h"
#include "util/String.h"

namespace standin {

// The stage file of the stand-ins: one stage of twelve fodder enemies, then
// four chasers.
StageFileDesc StandInStages();

// Fills the entries of the collection in dataFolder ("...\Data\", with its
// separator) that are empty, writing the stand-in bitmap beside it. Sets
// *added when anything was filled. False when the collection cannot be read
// or a file cannot be written.
bool AddSprites(const String& dataFolder, bool* added);

}  // namespace standin
