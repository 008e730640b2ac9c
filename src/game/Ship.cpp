// Ship: construction, the per-frame update, gun set-up, damage, contact and
// the save record. The firing patterns are in ShipFire.cpp.
#include "game/Ship.h"

#include <cmath>

#include "sprite/SpriteCollection.h"
#include "util/Stream.h"

// The result goes through fixed point, so 0.3 becomes 77/256, about 0.3008. A very small distance
// can round to exactly 0, which FireAimed has to allow for.
float AimDistance(const Vec2& a, const Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Far beyond any screen distance (or not a number): nothing to round,
    // and converting it to fixed point would overflow.
    if (!(distance < 1.0e6f)) {
        return distance;
    }
    return FixedToFloat(FloatToFixed(distance));
}

Ship::Ship() = default;

Ship::~Ship() = default;

// Load reads the values back in exactly this order, so a field added here must be added there at
// the same place. The pool size is not written: the ship that loads the record must already have a
// pool of the same size.
bool Ship::Save(OutStream& out) const {
    if (!(GameObject::Save(out) && WriteInt32(out, firing) && WriteInt32(out, deathLatch) &&
          WriteInt32(out, dying) && WriteInt32(out, hitFlash) && WriteFloat(out, gunTimer) &&
          WriteFloat(out, fireInterval) && WriteInt32(out, hitPoints) && WriteInt32(out, bombs) &&
          WriteInt32(out, reserved) && WriteInt32(out, weaponType) &&
          WriteInt32(out, patternStep) && WriteInt32(out, liveBulletCount) &&
          WriteInt32(out, bulletLimit) && WriteInt32(out, animationState) &&
          WriteFloat(out, fireDelay))) {
        return false;
    }
    for (int slot = 0; slot < bulletCount; ++slot) {
        if (!bullets[slot].Save(out)) {
            return false;
        }
    }
    if (!WriteInt32(out, static_cast<int32_t>(gunLayers.size()))) {
        return false;
    }
    for (int32_t layer : gunLayers) {
        if (!WriteInt32(out, layer)) {
            return false;
        }
    }
    return true;
}

// Values go straight into the members, so a failure part-way leaves the ship partly overwritten.
// The gun layers are appended, so the list should be empty beforehand.
bool Ship::Load(InStream& in) {
    if (!(GameObject::Load(in) && ReadInt32(in, &firing) && ReadInt32(in, &deathLatch) &&
          ReadInt32(in, &dying) && ReadInt32(in, &hitFlash) && ReadFloat(in, &gunTimer) &&
          ReadFloat(in, &fireInterval) && ReadInt32(in, &hitPoints) && ReadInt32(in, &bombs) &&
          ReadInt32(in, &reserved) && ReadInt32(in, &weaponType) && ReadInt32(in, &patternStep) &&
          ReadInt32(in, &liveBulletCount) && ReadInt32(in, &bulletLimit) &&
          ReadInt32(in, &animationState) && ReadFloat(in, &fireDelay))) {
        return false;
    }
    // A ship with a pool gets fresh bullets with the stored records; one
    // without (an enemy template) reads none.
    ResetBullets(bulletCount);
    for (int slot = 0; slot < bulletCount; ++slot) {
        if (!bullets[slot].Load(in)) {
            return false;
        }
    }
    int32_t count = 0;
    // The count is checked before the loop, so a damaged record cannot make the list grow without
    // bound.
    if (!ReadInt32(in, &count) || count < 0 || count > kMaxGunLayers) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t layer = 0;
        if (!ReadInt32(in, &layer)) {
            return false;
        }
        gunLayers.push_back(layer);
    }
    return true;
}

void Ship::ResetBullets(int count) {
    if (count < 0) {
        count = 0;
    }
    if (count > kBulletPoolSize) {
        count = kBulletPoolSize;
    }
    // Every slot is renewed whatever the count, so nothing old is left in the slots beyond it if
    // the pool grows later.
    for (int slot = 0; slot < kBulletPoolSize; ++slot) {
        bullets[slot] = Bullet();
    }
    bulletCount = count;
}

void Ship::SyncAnimation() {
    // A loaded state can be any number; one outside the six known states leaves the index as it
    // was.
    if (animationState >= kShipIdle && animationState <= kShipEntering) {
        animationIndex = animationState;
    }
}

int Ship::Update(float dt) {
    animationClock += dt;
    if (dying == 1) {
        // Clearing the flags keeps the movement code further down from carrying the wreck along.
        up = down = left = right = 0;
        firing = 0;
        const SpriteAnimation* animation = CurrentAnimation();
        // Without an animation the duration is 0, so the explosion ends as soon as the clock has
        // moved past zero.
        const float duration = animation != nullptr ? animation->Duration() : 0.0f;
        if (animationClock > duration) {
            active = 0;
            animationClock = 0.0f;
            deathLatch = 0;
            hitFlash = 0;
        }
    } else if (hitPoints < 1) {
        hitPoints = 0;
        // The latch lets death start only once. The early return skips SyncAnimation, so the index
        // is set here together with the state, and the clock restarts so that the explosion plays
        // from its first frame.
        if (deathLatch == 0) {
            animationClock = 0.0f;
            dying = 1;
            deathLatch = 1;
            animationState = kShipExploding;
            animationIndex = kShipExploding;
            up = down = left = right = 0;
            return 0;
        }
    } else if (hitFlash == 1) {
        // TakeDamage does not reset this timer, so further hits during a flash do not lengthen it.
        hitFlashTimer += dt;
        if (hitFlashTimer > 0.5f) {
            hitFlashTimer = 0.0f;
            animationIndex = 0;
            animationState = kShipIdle;
            hitFlash = 0;
        }
    }

    // This runs before the state is chosen anew below, so a turn picked in this frame reaches the
    // animation index in the next one.
    SyncAnimation();
    // Back to idle on each frame, so a turning state lasts only while its direction flag is set.
    // The entering and hit states are left alone, and so is a dying ship's.
    if (animationState != kShipEntering && animationState != kShipHit && !dying) {
        animationState = kShipIdle;
    }
    // Movement keeps the ship inside the bounds, which are offsets from the
    // screen edges. The lower edge is measured with the width in horizontal
    // units, not the height: the playfield's layout is tuned to that.
    const bool mayTurn = !dying && !hitFlash && animationState != kShipEntering;
    const float widthUnits = static_cast<float>(width) * kUnitsPerPixelX;
    // Left is tested first and clears right, so a ship with both flags set goes left.
    if (left) {
        right = 0;
        if (mayTurn) {
            animationState = kShipMovingLeft;
        }
        const float step = (xBonusSpeed + xSpeed) * dt;
        // A step that would reach the bound is dropped whole, not shortened: with minX 0, x 0.01
        // and a step of 0.02 the ship stays at 0.01. The other three directions work the same way.
        if (x - step > minX) {
            x -= step;
        }
    }
    if (right) {
        left = 0;
        if (mayTurn) {
            animationState = kShipMovingRight;
        }
        const float step = (xBonusSpeed + xSpeed) * dt;
        // The screen is 1 unit wide and maxX is an offset from its right edge, hence the added 1.
        if (x + widthUnits + step < maxX + 1.0f) {
            x += step;
        }
    }
    if (up) {
        const float step = (yBonusSpeed + ySpeed) * dt;
        if (y - step > minY) {
            y -= step;
        }
    }
    if (down) {
        const float step = (yBonusSpeed + ySpeed) * dt;
        if (y + widthUnits + step < maxY + 1.0f) {
            y += step;
        }
    }

    // Recounted before firing, because the patterns test this number against the bullet limit.
    liveBulletCount = CountLiveBullets();
    if (firing == 1) {
        gunTimer += dt;
        if (gunTimer > fireInterval) {
            // The timer restarts from zero and drops any excess, so a long frame still gives one
            // shot at most.
            gunTimer = 0.0f;
            const int32_t live = liveBulletCount;
            // No target is passed, so the aimed weapon launches nothing from here.
            Fire(dt, nullptr);
            // Fire returns 1 even when no bullet left the gun, and several patterns store only
            // their own volley size in liveBulletCount. Counting the pool again is what tells
            // whether a shot was really made.
            if (CountLiveBullets() > live) {
                ++volleys;
            }
        }
    }
    if (dying) {
        return 1;
    }
    FollowBeams();
    return 1;
}

// Update calls this after Fire, so a beam launched in this frame already has its x replaced by the
// one for its slot.
void Ship::FollowBeams() {
    // Lasers and the beam stay under their gun while they travel: their x
    // follows the ship, chosen by slot; their y is left alone.
    for (int slot = 0; slot < bulletCount; ++slot) {
        Bullet& bullet = bullets[slot];
        if (!bullet.active) {
            continue;
        }
        switch (bullet.weaponType) {
            case kWeaponLaser:
            case kWeaponLongLaser:
                // Even slots belong to the left gun and odd ones to the right.
                bullet.x = x + (slot % 2 == 0 ? 0.03f : 0.1f);
                break;
            case kWeaponTripleLaser: {
                static const float kOffsets[3] = {0.03f, 0.1f, 0.065f};
                // Slots 0, 1 and 2 take the left, right and middle offsets, slot 3 the left again,
                // and so on.
                bullet.x = x + kOffsets[slot % 3];
                break;
            }
            case kWeaponBeam:
                bullet.x = x + 0.056f;
                break;
            default:
                break;
        }
    }
}

// The sprite must be set before this call: without one no gun layers are found, and the patterns
// that loop over the guns launch nothing.
void Ship::SetupGuns(int32_t type, const SpriteCollection& collection) {
    gunLayers.clear();
    const SpriteAnimation* animation = sprite != nullptr ? sprite->GetAnimation(0) : nullptr;
    if (animation != nullptr) {
        for (int i = 0; i < animation->LayerCount(); ++i) {
            const SpriteLayer* layer = animation->GetLayer(i);
            if (layer == nullptr) {
                continue;
            }
            const String name = layer->Name();
            if ((name == "G1" || name == "G2" || name == "G3" || name == "G4") &&
                static_cast<int>(gunLayers.size()) < kMaxGunLayers) {
                // The layer's index is kept, not the number in its name, so gun 0 is the first
                // matching layer even if that is "G3".
                gunLayers.push_back(i);
            }
        }
    }
    weaponType = type;
    // An existing pool is kept, so bullets already in flight survive and are only bound to the
    // sprite again.
    if (bulletCount == 0) {
        ResetBullets(kBulletPoolSize);
    }
    for (int slot = 0; slot < bulletCount; ++slot) {
        bullets[slot].SetSprite(kBulletSprite, collection);
    }
}

// Bullets in flight keep the type and speeds they were launched with. The fire interval and bullet
// limit change only at the next Fire, which looks them up for the new type.
void Ship::SetWeapon(int32_t type) {
    weaponType = type;
    for (int slot = 0; slot < bulletCount; ++slot) {
        Bullet& bullet = bullets[slot];
        if (bullet.active) {
            continue;
        }
        bullet.ySpeed = 0.4f;
        bullet.xSpeed = 0.3f;
        bullet.yBonusSpeed = 0.0f;
        bullet.xBonusSpeed = 0.0f;
        bullet.up = bullet.down = bullet.left = bullet.right = 0;
    }
}

// Death does not start here: a ship with 10 points that takes 25 stands at -15 until the next
// Update sets it to 0 and begins the explosion.
void Ship::TakeDamage(int32_t amount) {
    if (animationState == kShipEntering) {
        return;
    }
    hitFlash = 1;
    animationState = kShipHit;
    // Held at the 32-bit range: a damaged record may bring any hit points.
    const int64_t remaining = int64_t{hitPoints} - amount;
    hitPoints = remaining < INT32_MIN   ? INT32_MIN
                : remaining > INT32_MAX ? INT32_MAX
                                        : static_cast<int32_t>(remaining);
}

int Ship::CountLiveBullets() const {
    int live = 0;
    for (int slot = 0; slot < bulletCount; ++slot) {
        if (bullets[slot].active == 1) {
            ++live;
        }
    }
    return live;
}

bool Ship::TouchesObject(const GameObject& other) {
    // Stored before the test, so it names the last object tested, whether or not it was touched.
    lastContact = &other;
    const SpriteAnimation* animation = other.CurrentAnimation();
    if (animation == nullptr) {
        return false;
    }
    // Whole pixels, summed as floats: exact on screen, and no overflow on a
    // damaged record.
    const float px = static_cast<float>(PixelX(x));
    const float py = static_cast<float>(PixelY(y));
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Halved as integers, so an odd width drops its half pixel: 33 gives 16.
    const float halfW = static_cast<float>(width / 2);
    const float halfH = static_cast<float>(height / 2);
    // The probes are the top centre, the middle, the two lower corners and two points at the sides
    // just below the middle. A 32 by 32 ship at (100, 100) tests (116, 102), (116, 116), (130,
    // 130), (102, 130), (124, 119) and (108, 119).
    const Vec2 probes[6] = {
        Vec2(px + halfW, py + 2), Vec2(px + halfW, py + halfH),     Vec2(px + w - 2, py + h - 2),
        Vec2(px + 2, py + h - 2), Vec2(px + w - 8, py + halfH + 3), Vec2(px + 8, py + halfH + 3),
    };
    const Vec2 origin(static_cast<float>(PixelX(other.x)), static_cast<float>(PixelY(other.y)));
    return animation->HitsAny(probes, 6, origin, other.animationClock, 0);
}

Vec2 Ship::GunPoint(int gun) const {
    const Vec2 centre(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    if (gun < 0 || gun >= static_cast<int>(gunLayers.size()) || sprite == nullptr) {
        return centre;
    }
    // Always animation 0, whatever the ship is showing, because SetupGuns took the layer indices
    // from it.
    const SpriteAnimation* animation = sprite->GetAnimation(0);
    const SpriteLayer* layer = animation != nullptr ? animation->GetLayer(gunLayers[gun]) : nullptr;
    Vec2 position;
    if (layer == nullptr || !layer->PositionAt(animationClock, &position)) {
        return centre;
    }
    if (const SpritePicture* picture = layer->PictureAt(animationClock)) {
        // Moves the point from the layer's position to the bottom middle of its picture; a width
        // of 7 adds 3. Without a picture the bare position is used.
        position.x += static_cast<float>(picture->Width() / 2);
        position.y += static_cast<float>(picture->Height());
    }
    return position;
}
