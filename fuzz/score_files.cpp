// Fuzzes the readers of the files the front end keeps: the high-score
// table and the name entry record of the continue file. Whatever the bytes,
// the table comes out with five entries in ascending order, scores of 0 or
// more and printable names of at most 18 characters, writes back and reads
// again to the same table; a stored or pending name is never longer than
// its limit and holds only printable characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "screens/ContinueMarker.h"
#include "screens/HighScoreTable.h"
#include "util/Stream.h"

namespace {

bool Printable(const String& name) {
    for (int i = 0; i < name.Length(); ++i) {
        if (name.CharAt(i) < 32 || name.CharAt(i) > 126) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HighScoreTable table;
    MemoryInStream in(data, size);
    table.ReadFrom(in);
    if (table.entries.size() != HighScoreTable::kSize) {
        std::abort();
    }
    for (size_t i = 0; i < table.entries.size(); ++i) {
        if (table.entries[i].name.Length() > HighScoreTable::kMaxNameLength ||
            !Printable(table.entries[i].name) || table.entries[i].score < 0) {
            std::abort();
        }
        if (i > 0 && table.entries[i - 1].score > table.entries[i].score) {
            std::abort();
        }
    }
    MemoryOutStream out;
    if (!table.WriteTo(out)) {
        std::abort();
    }
    HighScoreTable back;
    MemoryInStream again(out.Bytes().data(), out.Bytes().size());
    back.ReadFrom(again);
    for (size_t i = 0; i < table.entries.size(); ++i) {
        if (back.entries[i].score != table.entries[i].score ||
            !(back.entries[i].name == table.entries[i].name)) {
            std::abort();
        }
    }

    MemoryInStream record(data, size);
    String name;
    if (ReadStoredName(record, 18, &name) ? name.Length() > 18 || !Printable(name)
                                          : !name.IsEmpty()) {
        std::abort();
    }

    // The input as what follows marker 2 in the continue file.
    MemoryInStream pending(data, size);
    PendingName entry;
    if (ReadPendingName(pending, 18, &entry)
            ? entry.name.Length() > 18 || !Printable(entry.name) || pending.Remaining() != 0
            : !entry.name.IsEmpty() || entry.hasScore != 0) {
        std::abort();
    }
    return 0;
}
