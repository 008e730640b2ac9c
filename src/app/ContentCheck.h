// The check at start of the content the game cannot run without: the
// sprite collection, the stage file and the two fonts must each read whole
// and be what the game's own readers accept, or the program ends before
// any screen (and so before anything touches the player's files).
#pragma once

#include <string>

#include "util/String.h"

// Why the required content under appDir (the game's names, mapped to the
// data folder) cannot be used: "Data/Game.stg: <why>" for the first file
// that fails, empty when every one is fine. Reads each file once, bounded.
std::string RequiredContentProblem(const String& appDir);
