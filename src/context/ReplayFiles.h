// Where the player's replays are kept: "replays\last.zrp" in the user
// folder, the last game played (rewritten by every game), and beside every
// game that entered the high-score table a copy named after its entry.
#pragma once

#include <cstdint>

#include "platform/Platform.h"
#include "util/String.h"

// The game path of the last game's replay.
String LastReplayPath();

// The file name of a kept replay: "YYYY-MM-DD_HHMM_<name>_<score>.zrp".
// Only letters, digits, '-' and '_' of the typed name are kept (others
// become '_', at most 16 of them; an empty name gives "player"), so that no
// name can reach outside the folder or make a name the system refuses.
String KeptReplayName(const String& playerName, int32_t score, const platform::LocalTime& when);

// Copies the last game's replay to its kept name for the high-score entry;
// false (logged) when there is no last replay or the copy cannot be written.
bool KeepLastReplay(const String& playerName, int32_t score);
