// GameObject: the moving-object base of the playfield (ships, bullets,
// items). A sprite from the collection placed at a position in screen units
// (x as a fraction of 240 pixels, y of 320, origin top left), moved by four
// direction flags at a y and an x speed plus bonus speeds.
#pragma once

#include <cstdint>

#include "util/Geometry.h"

class InStream;
class OutStream;
class SpriteAnimation;
class SpriteCollection;
class SpriteObj;

// Pixel sizes to screen units and back.
constexpr float kUnitsPerPixelX = 1.0f / 240.0f;
constexpr float kUnitsPerPixelY = 1.0f / 320.0f;
constexpr float kScreenPixelsX = 240.0f;
constexpr float kScreenPixelsY = 320.0f;

// Truncates toward zero. Values beyond 2^24 either way (and NaN, which gives
// 0) are held there, so pixel arithmetic on positions read from a damaged
// file cannot overflow.
inline int32_t TruncateClamped(float value) {
    constexpr float kLimit = 16777216.0f;
    if (value >= kLimit) {
        return 16777216;
    }
    if (value <= -kLimit) {
        return -16777216;
    }
    if (value != value) {
        return 0;
    }
    return static_cast<int32_t>(value);
}

// A position in units to whole pixels.
inline int32_t PixelX(float x) {
    return TruncateClamped(x * kScreenPixelsX);
}
inline int32_t PixelY(float y) {
    return TruncateClamped(y * kScreenPixelsY);
}

class GameObject {
public:
    GameObject();
    virtual ~GameObject();
    GameObject(const GameObject&) = default;
    GameObject& operator=(const GameObject&) = default;

    // Writes / reads the 18 base values (72 bytes). Load is false when the
    // stream ends early; the sprite reference is not part of the record and
    // must be rebound with SetSprite.
    virtual bool Save(OutStream& out) const;
    virtual bool Load(InStream& in);

    // Binds collection entry `index`, forces a negative animation index to 0
    // and measures the current animation at time 0. False (sprite cleared,
    // size unchanged) when the entry is missing.
    bool SetSprite(int32_t index, const SpriteCollection& collection);
    // Width and height from the current animation at the animation clock.
    void RefreshSize();
    // The pixel box against an integer rectangle, all edges inclusive.
    bool OverlapsRect(const Rect& rect) const;
    // The same test against a box given by its edges, which may be empty
    // (left > right): the comparisons are made as they stand.
    bool OverlapsBox(int32_t left, int32_t top, int32_t right, int32_t bottom) const;

    // The current animation of the bound sprite; null without one.
    const SpriteAnimation* CurrentAnimation() const;

    int32_t spriteIndex;
    int32_t animationIndex;
    float animationClock;  // seconds since the current animation started
    int32_t up;
    int32_t down;
    int32_t left;
    int32_t right;
    int32_t active;
    const SpriteObj* sprite = nullptr;  // in the collection, not owned; may be null
    float x = 0.0f;
    float y = 0.0f;
    float targetX = 0.0f;
    float targetY = 0.0f;
    float ySpeed = 0.0f;  // units per second
    float xSpeed = 0.0f;
    int32_t width = 0;  // pixels
    int32_t height = 0;
    float yBonusSpeed;
    float xBonusSpeed;
};
