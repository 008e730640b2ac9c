// SpriteLayer: one layer of an animation, with three keyed tracks (pictures,
// positions, opacity) that turn the time since the animation started into
// what to draw and where.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sprite/SpritePicture.h"
#include "util/Geometry.h"
#include "util/String.h"

class Gf2D;
class BitmapCache;
struct LayerDesc;

class SpriteLayer {
public:
    SpriteLayer() = default;
    SpriteLayer(const SpriteLayer&) = delete;
    SpriteLayer& operator=(const SpriteLayer&) = delete;

    // As for pictures: the first non-null cache is kept and handed down.
    bool SetCache(BitmapCache* newCache);
    // Empties name, tracks and flags; gives every picture's bitmap back.
    void Clear();
    // Replaces the layer's contents by a parsed layer record; bitmap names
    // are relative to `folder`. Pictures whose bitmap fails to load are
    // kept (they draw nothing). Returns true.
    bool Load(const LayerDesc& desc, const String& folder);

    String Name() const { return name; }
    int PictureCount() const { return static_cast<int>(pictures.size()); }
    // Null for an index outside the list or an empty slot.
    SpritePicture* GetPicture(int index) const;

    // The last key time of each track (0 for an empty track) and the
    // greatest of the three.
    float PictureTrackLength() const;
    float PositionTrackLength() const;
    float OpacityTrackLength() const;
    float Duration() const;

    // Times are seconds since the animation started. Null / false when the
    // track has no key at that time.
    SpritePicture* PictureAt(float time) const;
    bool PositionAt(float time, Vec2* position) const;
    bool OpacityAt(float time, float* opacity) const;

    // Draws the current picture at origin + position (pixels). Returns true.
    bool Draw(Gf2D& display, const Vec2& origin, float time) const;
    // The current picture's rectangle relative to the origin.
    bool Bounds(float time, Rect* bounds) const;
    // The point and origin are screen pixels; mode as for SpritePicture.
    bool HitTest(const Vec2& point, const Vec2& origin, float time, int mode) const;
    // Whether HitTest is true for any of the count points (none when count
    // is 0), with the picture and position looked up once for all of them.
    bool HitsAny(const Vec2* points, int count, const Vec2& origin, float time, int mode) const;

    int32_t LoopPictures() const { return loopPictures; }
    int32_t LoopPositions() const { return loopPositions; }
    int32_t InterpolatePositions() const { return interpolatePositions; }
    int32_t LoopOpacity() const { return loopOpacity; }
    int32_t InterpolateOpacity() const { return interpolateOpacity; }

private:
    String name;
    std::vector<std::unique_ptr<SpritePicture>> pictures;  // entries may be null
    std::vector<float> pictureTimes;
    std::vector<std::optional<Vec2>> positions;
    std::vector<float> positionTimes;
    std::vector<std::optional<float>> opacities;
    std::vector<float> opacityTimes;
    int32_t loopPictures = 0;
    int32_t loopPositions = 0;
    int32_t interpolatePositions = 0;
    int32_t loopOpacity = 0;
    int32_t interpolateOpacity = 0;
    BitmapCache* cache = nullptr;  // not owned
};
