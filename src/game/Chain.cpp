// Chain: the kill multiplier and its window.
#include "game/Chain.h"

#include <algorithm>

int32_t Chain::Kill() {
    multiplier = windowLeft > 0.0f ? std::min(multiplier + 1, kMaxMultiplier) : 1;
    windowLeft = kWindowSeconds;
    return multiplier;
}

void Chain::Step(float dt) {
    if (windowLeft <= 0.0f) {
        return;
    }
    // A NaN interval closes the window rather than keeping it for ever.
    windowLeft = dt >= 0.0f ? windowLeft - dt : 0.0f;
    if (!(windowLeft > 0.0f)) {
        Break();
    }
}

void Chain::Break() {
    multiplier = 1;
    windowLeft = 0.0f;
}

int32_t ChainedPoints(int32_t points, int32_t multiplier) {
    const int64_t product = int64_t{points} * multiplier;
    return static_cast<int32_t>(std::clamp<int64_t>(product, INT32_MIN, INT32_MAX));
}
