// The hash: each little-endian 4-byte word (and each byte left over) is
// mixed into the next lane with a multiply; Value folds the lanes together
// with an avalanche after each, so that every bit of the input reaches
// every bit of the result.
#include "util/HashStream.h"

int HashStream::Write(const void* data, int size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    int i = 0;
    for (; i + 4 <= size; i += 4) {
        Mix(static_cast<uint32_t>(p[i]) | (static_cast<uint32_t>(p[i + 1]) << 8) |
            (static_cast<uint32_t>(p[i + 2]) << 16) | (static_cast<uint32_t>(p[i + 3]) << 24));
    }
    for (; i < size; ++i) {
        Add(p[i]);
    }
    return size;
}

uint64_t HashStream::Value() const {
    uint64_t h = next;
    for (uint64_t lane : lanes) {
        h ^= lane;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
    }
    return h;
}
