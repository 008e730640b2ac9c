// ScreenShake: kicks, their decay and the offset pattern.
#include "game/ScreenShake.h"

#include <cmath>

void ScreenShake::Kick(float kickStrength, float kickSeconds) {
    // The negated tests also refuse NaN.
    if (!(kickStrength > 0.0f) || !(kickSeconds > 0.0f)) {
        return;
    }
    // The new kick is weighed against what is left of the old one: a 4 pixel shake with half its
    // time gone counts as 2, so a 3 pixel kick replaces it. Testing Active() first avoids dividing
    // by zero seconds.
    const float now = Active() ? strength * left / seconds : 0.0f;
    if (kickStrength < now) {
        return;
    }
    strength = kickStrength;
    seconds = kickSeconds;
    left = kickSeconds;
}

void ScreenShake::Step(float dt) {
    if (!Active() || !(dt > 0.0f)) {
        return;
    }
    clock += dt;
    left -= dt;
    // Stop also resets the clock, so the next shake begins the pattern afresh.
    if (left <= 0.0f) {
        Stop();
    }
}

void ScreenShake::Stop() {
    strength = 0.0f;
    seconds = 0.0f;
    left = 0.0f;
    clock = 0.0f;
}

Vec2 ScreenShake::Offset() const {
    if (!Active()) {
        return Vec2(0.0f, 0.0f);
    }
    const float amplitude = strength * left / seconds;
    // Two unrelated frequencies, so the picture jitters rather than sways.
    const float dx = std::round(amplitude * std::sin(clock * 71.0f));
    const float dy = std::round(amplitude * std::cos(clock * 53.0f));
    return Vec2(dx, dy);
}
