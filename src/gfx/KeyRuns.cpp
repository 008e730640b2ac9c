// Building and looking up the opaque-run tables of keyed blits.
#include "gfx/KeyRuns.h"

#include <algorithm>

#include "gfx/Surface.h"

// The runs of row y are those from rowStart[y] up to, not including, rowStart[y + 1]; the extra
// last entry closes the final row. With key K, a row K A A K B gives the runs (1, 2) and (4, 1).
void KeyRunTable::Build(const Surface& surface, uint16_t keyPixel) {
    key = keyPixel;
    int w = surface.Width();
    int h = surface.Height();
    rowStart.assign(static_cast<size_t>(h) + 1, 0);
    runs.clear();
    for (int y = 0; y < h; ++y) {
        rowStart[y] = static_cast<uint32_t>(runs.size());
        const uint16_t* row = surface.Row(y);
        int x = 0;
        while (x < w) {
            while (x < w && row[x] == keyPixel) {
                ++x;
            }
            int start = x;
            while (x < w && row[x] != keyPixel) {
                ++x;
            }
            if (x > start) {
                runs.push_back(KeyRun{start, x - start});
            }
        }
    }
    rowStart[h] = static_cast<uint32_t>(runs.size());
    // A run of length w fills its row, so h such runs mean one per row and no key pixel anywhere.
    opaque = runs.size() == static_cast<size_t>(h) &&
             std::all_of(runs.begin(), runs.end(), [w](const KeyRun& r) { return r.length == w; });
}

// Finds the first run of row y ending beyond x, whether or not it has begun by x; rowStart[y + 1]
// means none. Runs (1, 2) and (4, 1) end at 3 and 5, so x = 3 gives the second.
uint32_t KeyRunTable::Search(int y, int x) const {
    auto it =
        std::upper_bound(runs.begin() + rowStart[y], runs.begin() + rowStart[y + 1], x,
                         [](int value, const KeyRun& run) { return value < run.x + run.length; });
    return static_cast<uint32_t>(it - runs.begin());
}

// Matches by key alone, so the tables hold only for the surface and pixels they were built from.
// Once all slots are used, a miss overwrites the oldest table, and with it what an earlier
// returned reference shows.
const KeyRunTable& KeyRunCache::For(const Surface& surface, uint16_t key) {
    for (int i = 0; i < used; ++i) {
        if (tables[i].key == key) {
            return tables[i];
        }
    }
    int slot = used < kTables ? used++ : next;
    next = (slot + 1) % kTables;
    tables[slot].Build(surface, key);
    return tables[slot];
}
