// Reading a whole file into memory with a bound, telling a missing file
// from one that is there but cannot be read, and both from one too long.
#pragma once

#include <cstdint>
#include <vector>

#include "util/String.h"

enum class WholeFileRead : int {
    Read,        // all of it, at most maxBytes
    Missing,     // no such file
    Unreadable,  // there, but it could not be opened or read (LastFileError says why)
    TooLong,     // longer than maxBytes: *bytes holds the first maxBytes
};

// Reads the file at a game path into *bytes (emptied first; empty again
// when Missing or Unreadable). Logs nothing.
WholeFileRead ReadWholeFile(const String& path, int maxBytes, std::vector<uint8_t>* bytes);
