// SpritePicture: one bitmap (or a rectangle cut out of it) drawn with or
// without a colour key; the smallest drawable piece of the sprite system.
#pragma once

#include <cstdint>
#include <memory>

#include "sprite/BitmapCache.h"
#include "util/Geometry.h"
#include "util/String.h"

class Gf2D;
class InStream;
class Surface;
struct PictureDesc;

// Float pixel coordinate to integer, rounding half away from zero: 2.5 gives
// 3, -2.5 gives -3. Values beyond +-2^30 (and NaN, which gives 0) are held
// there so that later pixel arithmetic cannot overflow.
int32_t RoundToPixel(float value);

class SpritePicture {
public:
    SpritePicture() = default;
    SpritePicture(const SpritePicture&) = delete;
    SpritePicture& operator=(const SpritePicture&) = delete;

    // Gives the picture its cache once; a later call changes nothing and
    // returns true. Null returns false.
    bool SetCache(BitmapCache* newCache);
    BitmapCache* GetCache() const { return cache; }

    // Clears the picture and takes the bitmap at the full path from the
    // cache. On failure the picture is left cleared.
    bool LoadBitmap(const String& fullPath);
    // Gives the bitmap back, empties path, key, flag and sub-rectangle. The
    // cache stays. Always true.
    bool Clear();

    // Reads one picture record; the bitmap name in it is relative to the
    // program's folder (or to `folder`, which ends in a separator). False
    // when the bitmap cannot be loaded (logged; the picture is left cleared
    // but the record is still read to its end) or the stream ends early.
    bool ReadFromStream(InStream& in);
    bool ReadFromStream(InStream& in, const String& folder);
    // Fills the picture from an already read record: the same as
    // ReadFromStream after its parsing.
    bool Set(const PictureDesc& desc, const String& folder);

    // Draws at a position in screen pixels (rounded half away from zero),
    // blended by opacity when hasOpacity is nonzero. Without a bitmap
    // nothing is drawn.
    void Draw(Gf2D& display, const Vec2& position, int hasOpacity, float opacity) const;

    // The point is relative to the picture's top-left corner.
    bool IsInside(const Vec2& point) const;
    // Mode 0: inside, and off the key colour when the transparent flag is
    // set; 1: inside; 2: inside and off the key colour; other modes: false.
    bool HitTest(const Vec2& point, int mode) const;

    // The sub-rectangle's size, else the bitmap's; 0 with neither.
    int Width() const;
    int Height() const;
    // False when the picture has no size (no bitmap and no sub-rectangle).
    bool HasSize() const;

    Surface* GetSurface() const;
    const String& Path() const { return path; }
    Color ColorKey() const { return colorKey; }
    int32_t Transparent() const { return transparent; }
    // Null when the whole bitmap is the picture.
    const Rect* SubRect() const { return subRect.get(); }

private:
    bool PixelTest(int32_t x, int32_t y) const;

    String path;
    std::unique_ptr<BitmapRef> bitmap;
    Color colorKey;
    int32_t transparent = 0;
    std::unique_ptr<Rect> subRect;
    BitmapCache* cache = nullptr;  // not owned
};
