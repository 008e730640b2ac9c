// The files that hold the player's own data: the sound switch, the saved
// game, the high-score table and the settings. Reading one tells three failures apart,
// so that what such a file held is never lost:
//  - missing: there is no file (a first start); the defaults are used.
//  - unreadable: the file is there but cannot be opened or read (no
//    permission, an I/O error). It is kept as it is for the rest of the
//    run: never written, moved or deleted. The defaults are used meanwhile.
//  - damaged: it reads, but holds what the game never writes. It is moved
//    aside as "<name>.damaged-<YYYYMMDD-HHMMSS>" (local time) before
//    anything can be written in its place; then the defaults, or what the
//    reader could repair, are used.
// Each case is logged once, by the functions here.
#pragma once

#include <cstdint>
#include <vector>

#include "util/String.h"

enum class PlayerFileStatus : int {
    Read,        // read whole and as the game writes it
    Missing,     // no such file
    Unreadable,  // kept as it is for this run
    Damaged,     // moved aside
};

// Reads the whole file at a game path into *bytes (emptied first). Read,
// Missing, or Unreadable (logged with the system's reason, *bytes empty).
// A file longer than maxBytes is read up to the limit only and comes back
// Damaged, still in its place: the caller sets it aside with
// SetAsideDamaged once it has taken what it can.
PlayerFileStatus ReadPlayerFile(const String& path, int maxBytes, std::vector<uint8_t>* bytes);

// Moves a damaged file aside (a name already taken gets "-2", "-3", ...
// after the time) and logs where it went, with `what` (what was wrong and
// what the game does instead; may be null). Damaged when it was moved;
// Unreadable (logged) when it could not be, so that the caller keeps it as
// it is for this run.
PlayerFileStatus SetAsideDamaged(const String& path, const char* what = nullptr);

// The player files, as PlayerFiles counts them.
enum PlayerFile : int {
    PlayerFileSound,            // "Data\Sound.dat"
    PlayerFileContinue,         // "Data\Continue.dat"
    PlayerFileHighScore,        // "Data\Highscore.dat"
    PlayerFileSettings,         // "Data\settings.ini"
    PlayerFileArcadeHighScore,  // "Data\HighscoreArcade.dat"
    kPlayerFileCount,
};

// What this run found of each player file, kept by the game context: the
// screens note every read and ask before they write, move or delete one.
struct PlayerFiles {
    // Notes what a read found. Unreadable holds for the rest of the run,
    // whatever later reads find.
    void Note(PlayerFile file, PlayerFileStatus status);
    // False (and a log line naming the path) once the file was found
    // unreadable this run: it is then left as it is.
    bool MayReplace(PlayerFile file, const String& path) const;
    // For a damaged file the reader took what it could from and left where
    // it was (the settings, which a player may have edited by hand): it is
    // moved aside by the next PrepareWrite, not before.
    void SetAsideBeforeWrite(PlayerFile file);
    // Whether the file may be written now: MayReplace, and a damaged
    // original left in place has been moved aside first. When that move
    // fails the file is kept as it is for the rest of the run.
    bool PrepareWrite(PlayerFile file, const String& path);

    // What the last read of each file found; Missing before any read.
    PlayerFileStatus last[kPlayerFileCount] = {PlayerFileStatus::Missing, PlayerFileStatus::Missing,
                                               PlayerFileStatus::Missing, PlayerFileStatus::Missing,
                                               PlayerFileStatus::Missing};
    // 1 once the file was found unreadable this run.
    int keptAsIs[kPlayerFileCount] = {};
    // 1 while a damaged original waits to be moved aside.
    int asideDue[kPlayerFileCount] = {};
};
