// GameObject: sprite binding, size measurement, the box test and the
// 72-byte save record shared by ships, bullets and items.
#include "game/GameObject.h"

#include "sprite/SpriteCollection.h"
#include "util/Stream.h"

// Binds an object to a sprite, takes its pixel size from the current animation and tests that box
// against others. Size and animation lookups depend on SetSprite having found a sprite; before
// that, measuring changes nothing. Load restores the sprite number but not the pointer, so
// SetSprite must follow it.
GameObject::GameObject()
    : spriteIndex(0),
      animationIndex(0),
      animationClock(0.0f),
      up(0),
      down(0),
      left(0),
      right(0),
      active(0),
      yBonusSpeed(0.0f),
      xBonusSpeed(0.0f) {}

GameObject::~GameObject() = default;

bool GameObject::Save(OutStream& out) const {
    // The order is the file format: the y speed precedes the x speed, but the x bonus precedes the
    // y bonus. Load must mirror it exactly.
    return WriteInt32(out, spriteIndex) && WriteFloat(out, x) && WriteFloat(out, y) &&
           WriteFloat(out, ySpeed) && WriteFloat(out, xSpeed) && WriteFloat(out, animationClock) &&
           WriteInt32(out, width) && WriteInt32(out, height) && WriteInt32(out, animationIndex) &&
           WriteFloat(out, xBonusSpeed) && WriteFloat(out, yBonusSpeed) && WriteInt32(out, up) &&
           WriteInt32(out, down) && WriteInt32(out, left) && WriteInt32(out, right) &&
           WriteInt32(out, active) && WriteFloat(out, targetX) && WriteFloat(out, targetY);
}

bool GameObject::Load(InStream& in) {
    return ReadInt32(in, &spriteIndex) && ReadFloat(in, &x) && ReadFloat(in, &y) &&
           ReadFloat(in, &ySpeed) && ReadFloat(in, &xSpeed) && ReadFloat(in, &animationClock) &&
           ReadInt32(in, &width) && ReadInt32(in, &height) && ReadInt32(in, &animationIndex) &&
           ReadFloat(in, &xBonusSpeed) && ReadFloat(in, &yBonusSpeed) && ReadInt32(in, &up) &&
           ReadInt32(in, &down) && ReadInt32(in, &left) && ReadInt32(in, &right) &&
           ReadInt32(in, &active) && ReadFloat(in, &targetX) && ReadFloat(in, &targetY);
}

const SpriteAnimation* GameObject::CurrentAnimation() const {
    return sprite != nullptr ? sprite->GetAnimation(animationIndex) : nullptr;
}

namespace {

// Width and height of an animation's bounding box at a time. An animation
// without any bounds at that time measures 1 x 1 (its all-zero rectangle).
void MeasureAnimation(const SpriteAnimation& animation, float time, int32_t* width,
                      int32_t* height) {
    Rect bounds;
    animation.Bounds(time, &bounds);
    *width = bounds.Width();
    *height = bounds.Height();
}

}  // namespace

bool GameObject::SetSprite(int32_t index, const SpriteCollection& collection) {
    sprite = collection.GetObject(index);
    // The number is kept even when the collection has no such sprite and false is returned.
    spriteIndex = index;
    // Only negative numbers are corrected here. An index without an animation leaves the old size
    // in place, and the call still returns true.
    if (animationIndex < 0) {
        animationIndex = 0;
    }
    if (sprite == nullptr) {
        return false;
    }
    // Measured at time 0, whatever the animation clock says; RefreshSize measures at the current
    // clock.
    if (const SpriteAnimation* animation = CurrentAnimation()) {
        MeasureAnimation(*animation, 0.0f, &width, &height);
    }
    return true;
}

void GameObject::RefreshSize() {
    if (const SpriteAnimation* animation = CurrentAnimation()) {
        MeasureAnimation(*animation, animationClock, &width, &height);
    }
}

bool GameObject::OverlapsRect(const Rect& rect) const {
    return OverlapsBox(rect.Left(), rect.Top(), rect.Right(), rect.Bottom());
}

bool GameObject::OverlapsBox(int32_t boxLeft, int32_t boxTop, int32_t boxRight,
                             int32_t boxBottom) const {
    // The position products are compared untruncated.
    const float px = x * kScreenPixelsX;
    const float py = y * kScreenPixelsY;
    // Edges are inclusive, so touching boxes overlap: px 10 with width 5 meets a box whose left is
    // 15. Fractions count: px 15.2 misses a box whose right is 15, though truncating to 15 would
    // make it a hit.
    return px <= static_cast<float>(boxRight) &&
           px + static_cast<float>(width) >= static_cast<float>(boxLeft) &&
           py <= static_cast<float>(boxBottom) &&
           py + static_cast<float>(height) >= static_cast<float>(boxTop);
}
