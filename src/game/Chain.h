// Chain: the arcade rules' kill multiplier. Each kill within the window of
// the one before raises it by one, up to x8; it falls back to x1 when the
// window passes without a kill or when the player's ship is hit. Held in
// memory only (a continued game starts at x1).
#pragma once

#include <cstdint>

class Chain {
public:
    static constexpr int32_t kMaxMultiplier = 8;
    // Seconds a kill keeps the chain open for the next one.
    static constexpr float kWindowSeconds = 2.0f;

    // A kill: raises the multiplier (x1 for the first kill of a chain) and
    // opens the window again. Returns the multiplier the kill is scored at.
    int32_t Kill();
    // The window runs for dt seconds; when it closes the chain is lost.
    void Step(float dt);
    // The ship was hit: the chain is lost at once.
    void Break();

    // x1 .. x8.
    int32_t Multiplier() const { return multiplier; }
    // Seconds left until the chain is lost; 0 with no chain running.
    float WindowLeft() const { return windowLeft; }

private:
    int32_t multiplier = 1;
    float windowLeft = 0.0f;
};

// `points` times the multiplier, held to the int32 range.
int32_t ChainedPoints(int32_t points, int32_t multiplier);
