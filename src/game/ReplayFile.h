// Reading a replay file whole: bounded by kReplayMaxFileBytes and checked
// from its header to its end record before anything plays it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/String.h"

// Reads the replay named by a game path into *bytes. False with *problem,
// one line, when it cannot be opened, is larger than any replay or is
// damaged (CheckReplay).
bool ReadReplayFile(const String& gamePath, std::vector<uint8_t>* bytes, std::string* problem);
