// SpriteAnimation: a stack of layers drawn together; the first layer is on
// top. Holds no clock: callers pass the time since they started it.
#pragma once

#include <memory>
#include <vector>

#include "sprite/SpriteLayer.h"
#include "util/Geometry.h"
#include "util/String.h"

class Gf2D;
class BitmapCache;
struct AnimationDesc;

// Where an animation can be hit at one time, for rejecting points before
// the per-layer hit test: a box around the layers' pictures, widened for the
// rounding of positions. It makes no promise when a layer's position is far
// out or not a number, nor for points and origins far out.
struct HitArea {
    enum Reach : int32_t {
        kNowhere,    // no layer has a picture with a size and a position
        kWithinBox,  // hits only near the box
        kAnywhere,   // no promise: every point must be tested
    };
    Reach reach = kAnywhere;
    Rect box;  // relative to the origin, pixels; with kWithinBox

    // False only when HitTest with this origin is sure to miss every point
    // p with low <= p <= high (both coordinates); a single point is low =
    // high.
    bool MayHit(const Vec2& low, const Vec2& high, const Vec2& origin) const;
};

class SpriteAnimation {
public:
    SpriteAnimation() = default;
    SpriteAnimation(const SpriteAnimation&) = delete;
    SpriteAnimation& operator=(const SpriteAnimation&) = delete;

    bool SetCache(BitmapCache* newCache);
    // Destroys the layers, giving their bitmaps back.
    void Clear();
    // Replaces the layers by those of a parsed animation record.
    bool Load(const AnimationDesc& desc, const String& folder);

    int LayerCount() const { return static_cast<int>(layers.size()); }
    // Null for an index outside the list or an empty slot.
    SpriteLayer* GetLayer(int index) const;

    // Draws the layers from the last to the first. Returns true.
    bool Draw(Gf2D& display, const Vec2& origin, float time) const;
    // The longest layer duration, seconds; 0 without layers.
    float Duration() const;
    // The union of the layers' bounds at the time, relative to the origin;
    // false (and an all-zero rectangle) when no layer has bounds.
    bool Bounds(float time, Rect* bounds) const;
    // Index of the first layer hit (the topmost), or -1.
    int HitTest(const Vec2& point, const Vec2& origin, float time, int mode) const;
    // Whether HitTest finds a layer for any of the count points. It tells
    // only whether, not which layer, and so can ask each layer about all the
    // points at once: its picture and position are looked up once, not once
    // per point.
    bool HitsAny(const Vec2* points, int count, const Vec2& origin, float time, int mode) const;
    // Where HitTest can hit at the time, in any mode.
    HitArea HitAreaAt(float time) const;

private:
    std::vector<std::unique_ptr<SpriteLayer>> layers;  // entries may be null
    BitmapCache* cache = nullptr;                      // not owned
};
