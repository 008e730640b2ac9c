// The table of the five best scores with their players' names, kept in
// "Data\Highscore.dat" lowest score first: each record an int32 name length
// n, the n bytes of the name and the int32 score.
#pragma once

#include <cstdint>
#include <vector>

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

    void SetDefault();
    // Replaces the table by the file's five records. False when the file
    // cannot be opened: the table is then the default one. A record that
    // cannot be read (name length below 0 or above 255, or the file ends
    // early) and every record after it are taken from the default table;
    // the table is then put in ascending order (stable, so a valid file
    // keeps its order); names longer than 18 characters are cut to 18.
    bool Load(const String& path);
    void ReadFrom(InStream& in);
    // Writes the table in its order. False when it cannot be written or the
    // table is empty.
    bool Save(const String& path) const;
    bool WriteTo(OutStream& out) const;

    // Only a score above the lowest entry gets in.
    bool Qualifies(int32_t score) const;
    // Files a qualifying score: the lowest entry goes, and the new one is
    // placed before the first entry whose score is at least as high, so an
    // equal older score stays above it. Nothing happens otherwise.
    void Insert(int32_t score, const String& name);

    // The table as the screen shows it, highest score first.
    String Text() const;

    std::vector<HighScoreEntry> entries;  // ascending scores
};
