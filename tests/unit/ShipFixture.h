// Test sprites for ships and bullets: a small collection built in memory
// from one white bitmap cut into pictures of known sizes, and a byte sink for
// save records.
//
// Entry 0 "Ship": animation 0 is a 32 x 24 body with gun layers in the
// order G1, Body, G2, G3, Tail, G4, G5 (G5 is not a gun); the gun points
// are (4, 12), (28, 12), (11, 22) and (21, 22). Animations 1 to 5 are the
// body alone; animation 4 (the explosion) lasts 0.5 s and grows to 40 x 30
// at 0.5 s.
// Entry 1 "Target": a 20 x 16 body in animations 0 to 2, no guns.
// Entry 2 "LateGun": a 32 x 24 body and a G1 whose only position key is at
// 1.0 s, so at the start of the animation it has no position.
// Entries 3 to 22 are empty. Entry 23 "Bullets": animation k is one picture
// of (2 + k) x (6 + k) pixels at the origin, for k = 0..16.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/Bullet.h"
#include "game/EnemyShip.h"
#include "game/Ship.h"
#include "util/Stream.h"

class SpriteCollection;

// The shared test collection, built on first use.
const SpriteCollection& TestSprites();

// Sizes of the bullet animations in the test collection.
inline int32_t BulletWidth(int animation) {
    return 2 + animation;
}
inline int32_t BulletHeight(int animation) {
    return 6 + animation;
}

constexpr int32_t kShipSprite = 0;
constexpr int32_t kTargetSprite = 1;
constexpr int32_t kLateGunSprite = 2;
constexpr int32_t kShipWidth = 32;
constexpr int32_t kShipHeight = 24;
constexpr int32_t kTargetWidth = 20;
constexpr int32_t kTargetHeight = 16;

// A ship on the test sprite with guns and a full pool.
inline void SetUpShip(Ship& ship, int32_t weaponType, int32_t sprite = kShipSprite) {
    ship.SetSprite(sprite, TestSprites());
    ship.SetupGuns(weaponType, TestSprites());
    ship.active = 1;
}

// Collects everything written to it.
class ByteSink : public OutStream {
public:
    int Write(const void* data, int size) override {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return size;
    }

    int32_t IntAt(size_t offset) const {
        int32_t v = 0;
        std::memcpy(&v, bytes.data() + offset, 4);
        return v;
    }
    float FloatAt(size_t offset) const {
        float v = 0;
        std::memcpy(&v, bytes.data() + offset, 4);
        return v;
    }
    void SetIntAt(size_t offset, int32_t v) { std::memcpy(bytes.data() + offset, &v, 4); }

    std::vector<uint8_t> bytes;
};
