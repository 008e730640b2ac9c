// Internal to the blitter: the opaque runs of a surface for one colour key,
// so a keyed blit copies runs of pixels instead of testing every pixel. A
// surface caches the tables it was last blitted with and drops them when its
// pixels may change.
#pragma once

#include <cstdint>
#include <vector>

class Surface;

// One stretch of pixels on a row that differ from the key.
struct KeyRun {
    int32_t x;       // first pixel
    int32_t length;  // pixels
};

// The runs of one surface for one key: rows counted from the top, each
// row's runs in left-to-right order.
struct KeyRunTable {
    uint16_t key = 0;
    bool opaque = false;             // no pixel equals the key
    std::vector<uint32_t> rowStart;  // height + 1 entries into runs
    std::vector<KeyRun> runs;

    void Build(const Surface& surface, uint16_t key);
    // The index of the first run of row y that ends after x. Most rows hold
    // a run or two: the first is looked at before searching.
    uint32_t FirstRunEndingAfter(int y, int x) const {
        uint32_t first = rowStart[y];
        if (first == rowStart[y + 1] || runs[first].x + runs[first].length > x) {
            return first;
        }
        return Search(y, x);
    }

private:
    uint32_t Search(int y, int x) const;
};

// The few tables a surface keeps (sprite sheets use one key, a font sheet
// may be drawn with another).
struct KeyRunCache {
    static constexpr int kTables = 2;
    KeyRunTable tables[kTables];
    int used = 0;
    int next = 0;  // the table the next new key replaces

    // The table for key, built on first use.
    const KeyRunTable& For(const Surface& surface, uint16_t key);
};
