// ScreenShake: a short shake of the playfield after a big explosion or a
// bomb. A kick sets a strength in pixels that dies away over its seconds;
// the offset follows a fixed pattern (never the game's random numbers, so
// a shake cannot change the play). Held in memory only.
#pragma once

#include "util/Geometry.h"

class ScreenShake {
public:
    // Strengths of the kicks, pixels.
    static constexpr float kBomb = 4.0f;
    static constexpr float kBossBlast = 6.0f;
    static constexpr float kBigBlast = 3.0f;
    static constexpr float kShipLost = 4.0f;

    // Starts a shake of `strength` pixels for `seconds`; a weaker kick
    // during a stronger shake leaves it as it is.
    void Kick(float strength, float seconds);
    void Step(float dt);
    void Stop();

    bool Active() const { return left > 0.0f; }
    // The offset of this moment in whole pixels; (0, 0) when still.
    Vec2 Offset() const;

private:
    float strength = 0.0f;
    float seconds = 0.0f;
    float left = 0.0f;
    float clock = 0.0f;
};
