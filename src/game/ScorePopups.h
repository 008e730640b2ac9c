// ScorePopups: the points of each kill shown where the enemy fell, rising
// and fading for a moment. A fixed pool; when every record is in use the
// oldest one is taken. Held in memory only, never saved.
#pragma once

#include <cstdint>

struct ScorePopup {
    int32_t active = 0;
    int32_t points = 0;
    float x = 0.0f;      // pixels, the centre of the text
    float y = 0.0f;      // pixels, the top of the text
    float clock = 0.0f;  // seconds since it appeared
};

class ScorePopups {
public:
    static constexpr int kCount = 16;
    static constexpr float kLifeSeconds = 0.9f;
    static constexpr float kRisePixelsPerSecond = 28.0f;

    void Clear();
    // A pop-up of `points` centred on (x, y) pixels.
    void Spawn(int32_t points, float x, float y);
    // Each rises and ages; one past its life goes.
    void Step(float dt);
    // 64 (opaque) while young, down to 0 at the end of its life.
    static int Opacity(const ScorePopup& popup);

    int ActiveCount() const;
    const ScorePopup& At(int i) const { return popups[i]; }

private:
    ScorePopup popups[kCount];
};
