// The front end's part of the continue file "Data\Continue.dat": its
// leading marker (0 nothing to continue, 1 a saved game follows, 2 a name
// entry is pending) and the pending name entry that follows marker 2.
//
// Marker 2 record: int32 name length n, n bytes of the name, then the
// score the name is for (int32). Files without the score (it was added
// later) still read; their score counts as not known.
#pragma once

#include <cstdint>

#include "util/String.h"

class InStream;

enum ContinueMarker : int32_t {
    ContinueNothing = 0,
    ContinueSavedGame = 1,
    ContinueNameEntry = 2,
};

// Longest name length accepted from a file; a longer one marks the record
// as damaged.
constexpr int32_t kMaxStoredNameLength = 255;

// The marker; false when the file cannot be opened or holds less than 4
// bytes.
bool ReadContinueMarker(const String& path, int32_t* marker);

struct PendingName {
    String name;
    int hasScore = 0;
    int32_t score = 0;
};

// Reads a marker-2 file. False when the file is missing, its marker is not
// 2, or the name cannot be read (a length below 0 or above 255, or the file
// ends early): *out is then left empty. A name longer than maxLength is cut
// to maxLength.
bool ReadPendingName(const String& path, int maxLength, PendingName* out);

// Writes marker 2 with the name and its score. False when the file cannot
// be written.
bool WritePendingName(const String& path, const String& name, int32_t score);
// Writes marker 0 alone.
bool WriteNothingToContinue(const String& path);

// Reads a name stored as an int32 length and its bytes, the length within
// 0..kMaxStoredNameLength; a longer name is cut to maxLength. False (and
// *name empty) when the length is out of range or the bytes run out.
bool ReadStoredName(InStream& in, int maxLength, String* name);
