// The table of the five best scores with their players' names, kept in
// "Data\Highscore.dat" lowest score first: each record an int32 name length
// n, the n bytes of the name and the int32 score.
#pragma once

#include <cstdint>
#include <vector>

#include "screens/ContinueMarker.h"
#include "util/PlayerFile.h"
#include "util/String.h"

class InStream;
class OutStream;

struct HighScoreEntry {
    int32_t score = 0;
    String name;
};

class HighScoreTable {
public:
    static constexpr int kSize = 5;
    // The longest name kept from a file.
    static constexpr int kMaxNameLength = 18;

    // The table used when there is no file: five entries named "ZOQ" with
    // 3000, 5000, 7000, 10000 and 20000.
    static const HighScoreEntry& DefaultEntry(int index);

    // The longest table file: five records with the longest names read.
    static constexpr int kMaxFileSize = kSize * (4 + kMaxStoredNameLength + 4);

    void SetDefault();
    // Replaces the table by the file's (PlayerFile.h). Missing or
    // Unreadable: the default table. Damaged when the table read (as
    // ReadFrom makes it) would not write back to the file's very bytes;
    // the file has then been set aside and the table is the repaired one.
    PlayerFileStatus Load(const String& path);
    // Replaces the table by five records. A record that cannot be read
    // (name length below 0 or above 255, or the file ends early) and every
    // record after it are taken from the default table; a score below 0
    // reads as 0, names are kept as KeptName keeps them (at most 18
    // characters); the table is then put in ascending order (stable, so a
    // valid file keeps its order).
    void ReadFrom(InStream& in);
    // Writes the table in its order. False when it cannot be written or the
    // table is empty.
    bool Save(const String& path) const;
    bool WriteTo(OutStream& out) const;

    // Only a score above 0 and above the lowest entry gets in.
    bool Qualifies(int32_t score) const;
    // Files a qualifying score: the lowest entry goes, and the new one is
    // placed before the first entry whose score is at least as high, so an
    // equal older score stays above it. The name is kept as KeptName keeps
    // it. Nothing happens for a score that does not qualify.
    void Insert(int32_t score, const String& name);

    // The table as the screen shows it, highest score first.
    String Text() const;

    std::vector<HighScoreEntry> entries;  // ascending scores
};
