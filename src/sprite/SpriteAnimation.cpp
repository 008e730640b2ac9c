// Sprite animations: layer stacks drawn bottom layer first, with their
// duration, bounds and hit tests.
#include "sprite/SpriteAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sprite/CacheLink.h"
#include "sprite/CollectionFormat.h"
#include "sprite/SpritePicture.h"

namespace {

// Positions, points and origins up to this far out (pixels) are covered by
// a hit area's margin.
constexpr float kHitAreaLimit = 1048576.0f;  // 2^20
// A layer at position p with a w-pixel wide picture hits q (origin o) only
// when Round(fl(q - fl(p + o))) lies in [0, w), so q - o - p lies in
// (-1, w) up to the error of the two float steps (below 3/8 pixel within
// the limit); Round(p) is within 0.57 of p, and fl(q - o) within 1/8 of
// q - o. So fl(q - o) stays within 2.1 pixels of the layer's bounds; a
// margin of 3 leaves room to spare. The same holds vertically.
constexpr int64_t kHitAreaMargin = 3;

bool WithinLimit(float value) {
    return std::fabs(value) <= kHitAreaLimit;  // false for NaN
}

}  // namespace

bool HitArea::MayHit(const Vec2& low, const Vec2& high, const Vec2& origin) const {
    if (reach == kNowhere) {
        return false;
    }
    if (reach != kWithinBox || !WithinLimit(low.x) || !WithinLimit(low.y) || !WithinLimit(high.x) ||
        !WithinLimit(high.y) || !WithinLimit(origin.x) || !WithinLimit(origin.y)) {
        return true;
    }
    // Float subtraction keeps order, so the span's ends bound every point's
    // offset from the origin.
    return high.x - origin.x >= static_cast<float>(box.Left() - kHitAreaMargin) &&
           low.x - origin.x <= static_cast<float>(box.Right() + kHitAreaMargin) &&
           high.y - origin.y >= static_cast<float>(box.Top() - kHitAreaMargin) &&
           low.y - origin.y <= static_cast<float>(box.Bottom() + kHitAreaMargin);
}

bool SpriteAnimation::SetCache(BitmapCache* newCache) {
    return LinkCache(&cache, newCache, layers);
}

void SpriteAnimation::Clear() {
    for (auto& layer : layers) {
        if (layer != nullptr) {
            layer->Clear();
        }
    }
    layers.clear();
}

bool SpriteAnimation::Load(const AnimationDesc& desc, const String& folder) {
    Clear();
    layers.reserve(desc.layers.size());
    for (const LayerDesc& layerDesc : desc.layers) {
        if (layerDesc.present == 0) {
            layers.push_back(nullptr);
            continue;
        }
        auto layer = std::make_unique<SpriteLayer>();
        layer->SetCache(cache);
        layer->Load(layerDesc, folder);
        layers.push_back(std::move(layer));
    }
    return true;
}

SpriteLayer* SpriteAnimation::GetLayer(int index) const {
    if (index < 0 || index >= LayerCount()) {
        return nullptr;
    }
    return layers[index].get();
}

bool SpriteAnimation::Draw(Gf2D& display, const Vec2& origin, float time) const {
    for (int i = LayerCount() - 1; i >= 0; --i) {
        if (layers[i] != nullptr) {
            layers[i]->Draw(display, origin, time);
        }
    }
    return true;
}

float SpriteAnimation::Duration() const {
    float longest = 0.0f;
    for (const auto& layer : layers) {
        if (layer != nullptr) {
            longest = std::max(longest, layer->Duration());
        }
    }
    return longest;
}

bool SpriteAnimation::Bounds(float time, Rect* bounds) const {
    bool any = false;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    for (const auto& layer : layers) {
        Rect part;
        if (layer == nullptr || !layer->Bounds(time, &part)) {
            continue;
        }
        if (!any) {
            left = part.Left();
            top = part.Top();
            right = part.Right();
            bottom = part.Bottom();
            any = true;
        } else {
            left = std::min(left, part.Left());
            top = std::min(top, part.Top());
            right = std::max(right, part.Right());
            bottom = std::max(bottom, part.Bottom());
        }
    }
    *bounds = Rect(left, top, right, bottom);
    return any;
}

int SpriteAnimation::HitTest(const Vec2& point, const Vec2& origin, float time, int mode) const {
    for (int i = 0; i < LayerCount(); ++i) {
        if (layers[i] != nullptr && layers[i]->HitTest(point, origin, time, mode)) {
            return i;
        }
    }
    return -1;
}

bool SpriteAnimation::HitsAny(const Vec2* points, int count, const Vec2& origin, float time,
                              int mode) const {
    for (const auto& layer : layers) {
        if (layer != nullptr && layer->HitsAny(points, count, origin, time, mode)) {
            return true;
        }
    }
    return false;
}

HitArea SpriteAnimation::HitAreaAt(float time) const {
    HitArea area;
    bool any = false;
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    for (const auto& layer : layers) {
        // A layer without a position or a sized picture hits nothing (every
        // mode asks IsInside first).
        Vec2 position;
        if (layer == nullptr || !layer->PositionAt(time, &position)) {
            continue;
        }
        const SpritePicture* picture = layer->PictureAt(time);
        if (picture == nullptr || !picture->HasSize()) {
            continue;
        }
        if (!WithinLimit(position.x) || !WithinLimit(position.y)) {
            area.reach = HitArea::kAnywhere;
            return area;
        }
        const int64_t x = RoundToPixel(position.x);
        const int64_t y = RoundToPixel(position.y);
        const int64_t r = x + picture->Width() - 1;
        const int64_t b = y + picture->Height() - 1;
        if (!any) {
            left = x;
            top = y;
            right = r;
            bottom = b;
            any = true;
        } else {
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, r);
            bottom = std::max(bottom, b);
        }
    }
    if (!any) {
        area.reach = HitArea::kNowhere;
        return area;
    }
    // Within the limit and with sizes held to 2^30, the edges fit in 32 bits.
    area.reach = HitArea::kWithinBox;
    area.box = Rect(static_cast<int32_t>(left), static_cast<int32_t>(top),
                    static_cast<int32_t>(right), static_cast<int32_t>(bottom));
    return area;
}
