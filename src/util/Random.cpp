// The shared random numbers: a linear congruential generator with the
// classic runtime's constants, giving 0..32767 on every platform so that a
// seeded run is the same everywhere (and replays exactly).
#include "util/System.h"

namespace {
unsigned randomState = 1;
}

void SeedRandom(unsigned seed) {
    randomState = seed;
}

int Random() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}

unsigned RandomState() {
    return randomState;
}
