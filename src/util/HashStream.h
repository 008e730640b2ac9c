// HashStream: an output stream that keeps only a 64-bit FNV-1a hash of the
// bytes written to it, for comparing game states (the replays' check
// records, the determinism guard) without keeping the states.
#pragma once

#include <cstdint>

#include "util/Stream.h"

class HashStream : public OutStream {
public:
    int Write(const void* data, int size) override;
    void Add(uint8_t byte) {
        value ^= byte;
        value *= 0x100000001B3ull;
    }
    uint64_t Value() const { return value; }

private:
    uint64_t value = 0xCBF29CE484222325ull;
};
