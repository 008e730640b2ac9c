// Sprite layers: building from a parsed record, and the key index walk that
// turns a time into the current picture, position and opacity.
#include "sprite/SpriteLayer.h"

#include <cmath>

#include "sprite/CacheLink.h"
#include "sprite/CollectionFormat.h"

namespace {

// Brings a looping track's time into [0, length) (for times >= 0).
float WrapTime(float time, int32_t loop, float length) {
    if (loop != 0 && length != 0.0f) {
        return time - std::trunc(time / length) * length;
    }
    return time;
}

// The last key whose time is <= time, or -1 when the first key is later.
int KeyIndex(const std::vector<float>& times, float time) {
    int passed = 0;
    const int count = static_cast<int>(times.size());
    while (passed < count && times[passed] <= time) {
        ++passed;
    }
    return passed - 1;
}

float LastTime(const std::vector<float>& times) {
    return times.empty() ? 0.0f : times.back();
}

// Blends key i toward the next key (wrapping to key 0 on a looping track)
// by how far the time has gone between their key times. Keys past the end
// of the time list are not blended toward.
template <typename Value>
bool TrackValueAt(const std::vector<std::optional<Value>>& values, const std::vector<float>& times,
                  int32_t loop, int32_t interpolate, float length, float time, Value* out) {
    if (times.empty()) {
        return false;
    }
    time = WrapTime(time, loop, length);
    const int i = KeyIndex(times, time);
    const int count = static_cast<int>(values.size());
    if (i < 0 || i >= count || !values[i].has_value()) {
        return false;
    }
    Value result = *values[i];
    if (interpolate != 0) {
        int j = i;
        if (i < count - 1) {
            j = i + 1;
        } else if (loop != 0) {
            j = 0;
        }
        if (values[j].has_value() && j < static_cast<int>(times.size())) {
            const float t0 = times[i];
            const float d = times[j] - t0;
            if (d != 0.0f) {
                result = result + (*values[j] - result) * ((time - t0) / d);
            }
        }
    }
    *out = result;
    return true;
}

}  // namespace

bool SpriteLayer::SetCache(BitmapCache* newCache) {
    return LinkCache(&cache, newCache, pictures);
}

void SpriteLayer::Clear() {
    for (auto& picture : pictures) {
        if (picture != nullptr) {
            picture->Clear();
        }
    }
    name.Clear();
    pictures.clear();
    pictureTimes.clear();
    positions.clear();
    positionTimes.clear();
    opacities.clear();
    opacityTimes.clear();
    loopPictures = 0;
    loopPositions = 0;
    interpolatePositions = 0;
    loopOpacity = 0;
    interpolateOpacity = 0;
}

bool SpriteLayer::Load(const LayerDesc& desc, const String& folder) {
    Clear();
    name = desc.name;
    pictures.reserve(desc.pictures.size());
    for (const PictureDesc& pictureDesc : desc.pictures) {
        if (pictureDesc.present == 0) {
            pictures.push_back(nullptr);
            continue;
        }
        auto picture = std::make_unique<SpritePicture>();
        picture->SetCache(cache);
        // A picture whose bitmap is missing stays in its slot and draws
        // nothing; its own log line says which file.
        picture->Set(pictureDesc, folder);
        pictures.push_back(std::move(picture));
    }
    pictureTimes = desc.pictureTimes;
    positions.reserve(desc.positions.size());
    for (const PositionDesc& position : desc.positions) {
        positions.push_back(position.present != 0
                                ? std::optional<Vec2>(Vec2(position.x, position.y))
                                : std::nullopt);
    }
    positionTimes = desc.positionTimes;
    opacities.reserve(desc.opacities.size());
    for (const OpacityDesc& opacity : desc.opacities) {
        opacities.push_back(opacity.present != 0 ? std::optional<float>(opacity.value)
                                                 : std::nullopt);
    }
    opacityTimes = desc.opacityTimes;
    loopPictures = desc.loopPictures;
    loopPositions = desc.loopPositions;
    interpolatePositions = desc.interpolatePositions;
    loopOpacity = desc.loopOpacity;
    interpolateOpacity = desc.interpolateOpacity;
    return true;
}

SpritePicture* SpriteLayer::GetPicture(int index) const {
    if (index < 0 || index >= PictureCount()) {
        return nullptr;
    }
    return pictures[index].get();
}

float SpriteLayer::PictureTrackLength() const {
    return !pictures.empty() && !pictureTimes.empty() ? pictureTimes.back() : 0.0f;
}

float SpriteLayer::PositionTrackLength() const {
    return LastTime(positionTimes);
}

float SpriteLayer::OpacityTrackLength() const {
    return LastTime(opacityTimes);
}

float SpriteLayer::Duration() const {
    float longest = PictureTrackLength();
    const float position = PositionTrackLength();
    const float opacity = OpacityTrackLength();
    if (position > longest) {
        longest = position;
    }
    if (opacity > longest) {
        longest = opacity;
    }
    return longest;
}

SpritePicture* SpriteLayer::PictureAt(float time) const {
    if (pictures.empty()) {
        return nullptr;
    }
    time = WrapTime(time, loopPictures, PictureTrackLength());
    return GetPicture(KeyIndex(pictureTimes, time));
}

bool SpriteLayer::PositionAt(float time, Vec2* position) const {
    return TrackValueAt(positions, positionTimes, loopPositions, interpolatePositions,
                        PositionTrackLength(), time, position);
}

bool SpriteLayer::OpacityAt(float time, float* opacity) const {
    return TrackValueAt(opacities, opacityTimes, loopOpacity, interpolateOpacity,
                        OpacityTrackLength(), time, opacity);
}

bool SpriteLayer::Draw(Gf2D& display, const Vec2& origin, float time) const {
    const SpritePicture* picture = PictureAt(time);
    if (picture == nullptr) {
        return true;
    }
    float opacity = 1.0f;
    const bool hasOpacity = OpacityAt(time, &opacity);
    Vec2 position;
    if (!PositionAt(time, &position)) {
        return true;
    }
    picture->Draw(display, position + origin, hasOpacity ? 1 : 0, hasOpacity ? opacity : 1.0f);
    return true;
}

bool SpriteLayer::Bounds(float time, Rect* bounds) const {
    Vec2 position;
    if (!PositionAt(time, &position)) {
        return false;
    }
    const SpritePicture* picture = PictureAt(time);
    if (picture == nullptr || !picture->HasSize()) {
        return false;
    }
    const int32_t x = RoundToPixel(position.x);
    const int32_t y = RoundToPixel(position.y);
    // Both terms are held within 2^30, so the edges fit in 32 bits.
    const int64_t right = int64_t{x} + picture->Width() - 1;
    const int64_t bottom = int64_t{y} + picture->Height() - 1;
    *bounds = Rect(x, y, static_cast<int32_t>(right), static_cast<int32_t>(bottom));
    return true;
}

bool SpriteLayer::HitTest(const Vec2& point, const Vec2& origin, float time, int mode) const {
    Vec2 position;
    if (!PositionAt(time, &position)) {
        return false;
    }
    position += origin;
    const SpritePicture* picture = PictureAt(time);
    if (picture == nullptr) {
        return false;
    }
    return picture->HitTest(point - position, mode);
}

bool SpriteLayer::HitsAny(const Vec2* points, int count, const Vec2& origin, float time,
                          int mode) const {
    // The same steps as HitTest, in the same float arithmetic, so each point
    // gets the answer HitTest would give it.
    Vec2 position;
    if (count <= 0 || !PositionAt(time, &position)) {
        return false;
    }
    position += origin;
    const SpritePicture* picture = PictureAt(time);
    if (picture == nullptr || !picture->HasSize()) {
        return false;
    }
    // Every mode hits only inside the picture's rectangle (IsInside): points
    // outside it are passed over with the size looked up once.
    const int32_t width = picture->Width();
    const int32_t height = picture->Height();
    for (int i = 0; i < count; ++i) {
        const Vec2 local = points[i] - position;
        const int32_t x = RoundToPixel(local.x);
        const int32_t y = RoundToPixel(local.y);
        if (x < 0 || x >= width || y < 0 || y >= height) {
            continue;
        }
        if (picture->HitTest(local, mode)) {
            return true;
        }
    }
    return false;
}
