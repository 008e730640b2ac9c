// The front end's part of the continue file "Data\Continue.dat": its
// leading marker (0 nothing to continue, 1 a saved game follows, 2 a name
// entry is pending), the file read whole with its marker, and the pending
// name entry that follows marker 2.
//
// Marker 2 record: int32 name length n, n bytes of the name, then the
// score the name is for (int32). Files without the score (it was added
// later) still read; their score counts as not known.
#pragma once

#include <cstdint>
#include <vector>

#include "util/PlayerFile.h"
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

// The longest continue file read. A saved game holds about 2 KiB per enemy
// of its stage, so this leaves room for stages of thousands of enemies.
constexpr int kMaxContinueFileSize = 16 << 20;

// The continue file read whole.
struct ContinueRecord {
    int32_t marker = ContinueNothing;
    std::vector<uint8_t> body;  // the bytes after the marker
};

// Reads the continue file (PlayerFile.h): Read with a known marker and the
// bytes after it in *record; otherwise *record is ContinueNothing. A file
// shorter than a marker, with a marker the game does not write, or too
// long is damaged and set aside here. The caller notes the status and sets
// the file aside itself when the record after the marker is damaged.
PlayerFileStatus ReadContinueFile(const String& path, ContinueRecord* record);

struct PendingName {
    String name;
    int hasScore = 0;
    int32_t score = 0;
};

// Reads a marker-2 record from what follows the marker. False when it is
// damaged (a name length below 0 or above 255, a name or score cut short,
// bytes after the score): *out is then left empty. The name is kept as
// KeptName(name, maxLength) makes it.
bool ReadPendingName(InStream& in, int maxLength, PendingName* out);

// Writes marker 2 with the name and its score. False when the file cannot
// be written.
bool WritePendingName(const String& path, const String& name, int32_t score);
// Writes marker 0 alone.
bool WriteNothingToContinue(const String& path);

// A name as the game keeps it: at most maxLength bytes, each byte the font
// cannot draw (outside 32..126: control bytes, NUL, bytes above 126) made
// '?', so that it still shows that something was there.
String KeptName(const char* bytes, int length, int maxLength);
// Reads a name stored as an int32 length and its bytes, the length within
// 0..kMaxStoredNameLength, as KeptName keeps it. False (and *name empty)
// when the length is out of range or the bytes run out.
bool ReadStoredName(InStream& in, int maxLength, String* name);
