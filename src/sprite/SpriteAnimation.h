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

private:
    std::vector<std::unique_ptr<SpriteLayer>> layers;  // entries may be null
    BitmapCache* cache = nullptr;                      // not owned
};
