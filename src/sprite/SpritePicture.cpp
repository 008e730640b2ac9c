// Sprite pictures: loading through the bitmap cache, drawing, hit tests.
#include "sprite/SpritePicture.h"

#include <algorithm>
#include <cmath>

#include "gfx/Gf2D.h"
#include "gfx/Surface.h"
#include "sprite/CollectionFormat.h"
#include "sprite/RecordReader.h"
#include "util/Log.h"
#include "util/System.h"

namespace {

// Pixel coordinates are held within +-2^30 so sums of a coordinate and a
// size stay inside 32 bits.
constexpr int32_t kPixelLimit = 1 << 30;

// Takes a 64-bit size because the edges of a rectangle may lie further apart than 32 bits hold:
// edges -2147483648 and 2147483647 give 4294967296, which is held to 1073741824.
int32_t ClampSize(int64_t size) {
    if (size < 0) {
        return 0;
    }
    return size > kPixelLimit ? kPixelLimit : static_cast<int32_t>(size);
}

}  // namespace

int32_t RoundToPixel(float value) {
    // NaN fails both limit comparisons and would reach the cast, which is undefined for it and for
    // values out of range; so all three checks come first.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<float>(kPixelLimit)) {
        return kPixelLimit;
    }
    if (value <= -static_cast<float>(kPixelLimit)) {
        return -kPixelLimit;
    }
    if (value > 0.0f) {
        return static_cast<int32_t>(value + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
    }
    // Zero comes here too: -0.5 truncates to 0. Likewise -0.4 becomes -0.9 and gives 0, while -0.5
    // becomes -1.
    return static_cast<int32_t>(value - 0.5f);
}

bool SpritePicture::SetCache(BitmapCache* newCache) {
    // Once a cache is set, even a null argument returns true.
    if (cache != nullptr) {
        return true;
    }
    if (newCache == nullptr) {
        return false;
    }
    cache = newCache;
    if (bitmap != nullptr && !bitmap->IsHeld()) {
        bitmap->SetCache(cache);
    }
    return true;
}

bool SpritePicture::LoadBitmap(const String& fullPath) {
    Clear();
    bitmap = std::make_unique<BitmapRef>(cache);
    if (bitmap->Acquire(fullPath)) {
        // The path is stored only after the bitmap was acquired, so a failed load leaves it empty.
        path = fullPath;
        return true;
    }
    Clear();
    return false;
}

bool SpritePicture::Clear() {
    if (bitmap != nullptr) {
        bitmap->Release();
        bitmap.reset();
    }
    colorKey = Color(0u);
    transparent = 0;
    path.Clear();
    subRect.reset();
    return true;
}

bool SpritePicture::ReadFromStream(InStream& in) {
    return ReadFromStream(in, GetAppDir());
}

bool SpritePicture::ReadFromStream(InStream& in, const String& folder) {
    // Clearing before parsing means a record that ends early leaves an empty picture, not the
    // previous one.
    Clear();
    RecordReader reader(in);
    PictureDesc desc;
    if (!ReadPictureRecord(reader, &desc)) {
        return false;
    }
    return Set(desc, folder);
}

bool SpritePicture::Set(const PictureDesc& desc, const String& folder) {
    const String fullPath = folder + desc.bitmap;
    if (!LoadBitmap(fullPath)) {
        WriteLog("Error : Can't load bmp in SpritePicture::ReadFromStream:" + fullPath);
        Clear();
        return false;
    }
    // Key, flag and sub-rectangle must be set after LoadBitmap, which clears them.
    colorKey = Color(desc.colorKey);
    transparent = desc.transparent;
    // Only the value 1 selects a sub-rectangle; with others the whole bitmap is used. Rect sorts
    // the corners, so left 30 and right 10 become 10 to 30, 21 pixels wide.
    if (desc.subRectFlag == 1) {
        subRect = std::make_unique<Rect>(desc.left, desc.top, desc.right, desc.bottom);
    }
    return true;
}

Surface* SpritePicture::GetSurface() const {
    return bitmap != nullptr ? bitmap->GetSurface() : nullptr;
}

// The sub-rectangle decides even without a bitmap, and its size is not cut to the bitmap's. Only
// Draw and PixelTest take the bitmap's edges into account.
int SpritePicture::Width() const {
    if (subRect != nullptr) {
        return ClampSize(int64_t{subRect->Right()} - subRect->Left() + 1);
    }
    const Surface* surface = GetSurface();
    return surface != nullptr ? surface->Width() : 0;
}

int SpritePicture::Height() const {
    if (subRect != nullptr) {
        return ClampSize(int64_t{subRect->Bottom()} - subRect->Top() + 1);
    }
    const Surface* surface = GetSurface();
    return surface != nullptr ? surface->Height() : 0;
}

bool SpritePicture::HasSize() const {
    return subRect != nullptr || GetSurface() != nullptr;
}

void SpritePicture::Draw(Gf2D& display, const Vec2& position, int hasOpacity, float opacity) const {
    const Surface* surface = GetSurface();
    if (surface == nullptr) {
        return;
    }
    const int useKey = transparent != 0 ? 1 : 0;
    const int32_t x = RoundToPixel(position.x);
    const int32_t y = RoundToPixel(position.y);
    if (subRect == nullptr) {
        display.Draw(*surface, x, y, useKey, colorKey, hasOpacity, opacity);
        return;
    }
    // A sub-rectangle comes from the collection file and may reach past the
    // bitmap: only the part inside it is drawn, at the place it would have.
    int64_t left = subRect->Left();
    int64_t top = subRect->Top();
    int64_t dx = x;
    int64_t dy = y;
    // Skipping columns left of the bitmap moves the target right by as many. With x 100, edges -5
    // to 20 and a bitmap 16 wide, columns 0 to 15 are drawn at 105.
    if (left < 0) {
        dx -= left;
        left = 0;
    }
    if (top < 0) {
        dy -= top;
        top = 0;
    }
    const int64_t right = std::min<int64_t>(subRect->Right(), surface->Width() - 1);
    const int64_t bottom = std::min<int64_t>(subRect->Bottom(), surface->Height() - 1);
    // A sub-rectangle wholly beyond the bitmap leaves left > right or top > bottom. The limit on
    // dx and dy keeps the casts below within 32 bits, as the shifts above can add up to 2^31.
    if (left > right || top > bottom || dx > kPixelLimit || dy > kPixelLimit) {
        return;
    }
    display.DrawPart(*surface, static_cast<int>(left), static_cast<int>(top),
                     static_cast<int>(right - left + 1), static_cast<int>(bottom - top + 1),
                     static_cast<int>(dx), static_cast<int>(dy), useKey, colorKey, hasOpacity,
                     opacity);
}

bool SpritePicture::IsInside(const Vec2& point) const {
    if (!HasSize()) {
        return false;
    }
    const int32_t x = RoundToPixel(point.x);
    const int32_t y = RoundToPixel(point.y);
    // The rounded point is compared, so for a width of 10 an x of -0.4 is inside (0) and 9.5 is
    // outside (10).
    return x >= 0 && x < Width() && y >= 0 && y < Height();
}

bool SpritePicture::PixelTest(int32_t x, int32_t y) const {
    const Surface* surface = GetSurface();
    if (surface == nullptr) {
        return false;
    }
    int64_t px = x;
    int64_t py = y;
    // The point is relative to the picture; adding the sub-rectangle's corner gives the bitmap
    // pixel, in 64 bits so the sum cannot overflow.
    if (subRect != nullptr) {
        px += subRect->Left();
        py += subRect->Top();
    }
    // Parts of a sub-rectangle beyond the bitmap have no pixels to hit.
    if (px < 0 || py < 0 || px >= surface->Width() || py >= surface->Height()) {
        return false;
    }
    // The key is compared as a 16-bit pixel, so colours differing only in the dropped low bits
    // match: 0xFF00FF and 0xF800F8 both become 0xF81F.
    return surface->PixelAt(static_cast<int>(px), static_cast<int>(py)) != colorKey.ToPixel();
}

bool SpritePicture::HitTest(const Vec2& point, int mode) const {
    switch (mode) {
        case 0:
            // IsInside runs first, so no pixel is read for a point outside. With the flag at 0 the
            // rectangle alone decides, whereas mode 2 compares with the key whatever the flag
            // says.
            return IsInside(point) &&
                   (transparent == 0 || PixelTest(RoundToPixel(point.x), RoundToPixel(point.y)));
        case 1:
            return IsInside(point);
        case 2:
            return IsInside(point) && PixelTest(RoundToPixel(point.x), RoundToPixel(point.y));
        default:
            return false;
    }
}
