// Sprite animations: layer stacks drawn bottom layer first, with their
// duration, bounds and hit tests.
#include "sprite/SpriteAnimation.h"

#include <algorithm>

#include "sprite/CollectionFormat.h"

bool SpriteAnimation::SetCache(BitmapCache* newCache) {
    if (cache != nullptr) {
        return true;
    }
    if (newCache == nullptr) {
        return false;
    }
    cache = newCache;
    for (auto& layer : layers) {
        if (layer != nullptr) {
            layer->SetCache(cache);
        }
    }
    return true;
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
