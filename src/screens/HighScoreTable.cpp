// The high-score table: defaults, the file with its damage handling, the
// insertion rule and the text shown.
#include "screens/HighScoreTable.h"

#include <algorithm>

#include "screens/ContinueMarker.h"
#include "util/Stream.h"

namespace {

// Keeps five scores in ascending order and moves them between memory and a file, with these
// defaults filling the gaps. Load fetches the bytes, ReadFrom builds and sorts the entries, and
// WriteTo turns them back into bytes so that Load can compare. Qualifies and Insert rely on the
// lowest score being in front, and on Load or SetDefault having filled the table first.
const HighScoreEntry kDefaults[HighScoreTable::kSize] = {
    {3000, "ZOQ"}, {5000, "ZOQ"}, {7000, "ZOQ"}, {10000, "ZOQ"}, {20000, "ZOQ"},
};

// On failure the entry may be partly filled, so the caller has to drop it.
bool ReadEntry(InStream& in, HighScoreEntry* entry) {
    if (!ReadStoredName(in, HighScoreTable::kMaxNameLength, &entry->name) ||
        !ReadInt32(in, &entry->score)) {
        return false;
    }
    // The game never scores below 0.
    if (entry->score < 0) {
        entry->score = 0;
    }
    return true;
}

}  // namespace

const HighScoreEntry& HighScoreTable::DefaultEntry(int index) {
    return kDefaults[index];
}

void HighScoreTable::SetDefault() {
    entries.assign(std::begin(kDefaults), std::end(kDefaults));
}

PlayerFileStatus HighScoreTable::Load(const String& path) {
    std::vector<uint8_t> bytes;
    PlayerFileStatus status = ReadPlayerFile(path, kMaxFileSize, &bytes);
    if (status == PlayerFileStatus::Missing || status == PlayerFileStatus::Unreadable) {
        SetDefault();
        return status;
    }
    MemoryInStream in(bytes.data(), bytes.size());
    ReadFrom(in);
    MemoryOutStream back;
    // Writing the table back shows what ReadFrom repaired without a word: a score of -5 reads as 0
    // and gives different bytes, as do a shortened name, a changed order or extra bytes at the
    // end.
    if (status == PlayerFileStatus::Damaged || !WriteTo(back) || back.Bytes() != bytes) {
        status = SetAsideDamaged(path);
    }
    return status;
}

void HighScoreTable::ReadFrom(InStream& in) {
    entries.clear();
    bool damaged = false;
    for (int i = 0; i < kSize; ++i) {
        HighScoreEntry entry;
        // Once a record is damaged the ones after it cannot be found.
        if (!damaged && ReadEntry(in, &entry)) {
            entries.push_back(entry);
        } else {
            damaged = true;
            // The default is taken by position: if the third record fails, 7000, 10000 and 20000
            // fill the last three places. After read scores of 8000 and 9000, the 7000 then has to
            // be sorted to the front.
            entries.push_back(kDefaults[i]);
        }
    }
    // The game writes the table in ascending order, but filled-in defaults
    // (or an edited file) may fall between the scores that were read, and
    // filing a new score relies on the order.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const HighScoreEntry& a, const HighScoreEntry& b) { return a.score < b.score; });
}

bool HighScoreTable::WriteTo(OutStream& out) const {
    for (const HighScoreEntry& entry : entries) {
        if (!WriteInt32(out, entry.name.Length())) {
            return false;
        }
        if (entry.name.Length() > 0 &&
            out.Write(entry.name.CStr(), entry.name.Length()) != entry.name.Length()) {
            return false;
        }
        if (!WriteInt32(out, entry.score)) {
            return false;
        }
    }
    return true;
}

bool HighScoreTable::Save(const String& path) const {
    // Checked before Open, so a table that was never filled does not touch the file.
    if (entries.empty()) {
        return false;
    }
    FileOutStream out;
    if (!out.Open(path)) {
        return false;
    }
    const bool written = WriteTo(out);
    // Close stands first so that it runs even after a failed write; either failure makes the save
    // fail.
    return out.Close() && written;
}

// The empty check must precede front(). With the default table 3000 does not get in, but 3001
// does.
bool HighScoreTable::Qualifies(int32_t score) const {
    return !entries.empty() && score > 0 && score > entries.front().score;
}

void HighScoreTable::Insert(int32_t score, const String& name) {
    if (!Qualifies(score)) {
        return;
    }
    // Removed before the search, as erasing would invalidate the place found. Filing 7000 in the
    // default table drops 3000 and gives 5000, the new 7000, the old 7000, 10000, 20000.
    entries.erase(entries.begin());
    auto place = std::find_if(entries.begin(), entries.end(), [score](const HighScoreEntry& entry) {
        return entry.score >= score;
    });
    HighScoreEntry entry;
    entry.score = score;
    entry.name = KeptName(name.CStr(), name.Length(), kMaxNameLength);
    entries.insert(place, entry);
}

String HighScoreTable::Text() const {
    String text = "High Scores\r\n\r\n";
    text = text + "Level " + String(1, 10) + " :\r\n\r\n";
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        text = text + it->name + "\r\n" + "Score :" + "     " + String(it->score, 10) + "\r\n\r\n";
    }
    text.Append("\r\n");
    return text;
}
