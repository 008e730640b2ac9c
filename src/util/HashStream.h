// HashStream: an output stream that keeps only a 64-bit hash of the bytes
// written to it, for comparing game states (the replays' check records)
// without keeping them. The hash takes the bytes four at a time, as the
// game's 4-byte fields come, into four lanes in turn (so that the
// multiplies of neighbouring words need not wait for each other), and is
// the same on every machine: a state that hashes the same here hashes the
// same everywhere.
#pragma once

#include <cstdint>

#include "util/Stream.h"

class HashStream : public OutStream {
public:
    int Write(const void* data, int size) override;
    // One byte on its own (kept apart from whole words).
    void Add(uint8_t byte) { Mix(0x100u | byte); }
    uint64_t Value() const;

private:
    void Mix(uint32_t word) {
        uint64_t& lane = lanes[next];
        lane = (lane ^ word) * 0x9E3779B97F4A7C15ull;
        next = (next + 1) & 3u;
    }

    uint64_t lanes[4] = {0xCBF29CE484222325ull, 0x84222325CBF29CE4ull, 0x6A09E667F3BCC908ull,
                         0xBB67AE8584CAA73Bull};
    uint32_t next = 0;
};
