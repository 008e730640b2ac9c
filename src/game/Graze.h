// Graze: under the arcade rules an enemy bullet that passes within
// kGrazeMargin pixels of the player's hit box without touching it scores
// once. A bullet is marked when it comes near; it scores when it moves
// away again (or leaves the screen) without having hit, and is done with
// until its record is fired anew. One mark per bullet record of the
// stage's enemies, held in memory only.
#pragma once

#include <cstdint>
#include <vector>

class Bullet;
class Ship;

// Pixels around the hit box that count as near.
constexpr int32_t kGrazeMargin = 6;

// True when the bullet is inside the hit box grown by kGrazeMargin at every
// side, and the ship can be hit at all (not entering, dying or inactive).
bool NearHitBox(const Bullet& bullet, const Ship& player);

class Graze {
public:
    enum Mark : uint8_t { MarkNone = 0, MarkNear = 1, MarkDone = 2 };

    // Forgets every mark; room for `enemies` ships of `bulletsEach` bullets.
    void Reset(int enemies, int bulletsEach);
    // After the bullet in `slot` of enemy `enemy` has moved and been tested
    // against the player (`hit` when it touched the hit box this frame).
    // True when the bullet has just grazed: the caller scores it.
    bool Step(int enemy, int slot, const Bullet& bullet, const Ship& player, bool hit);
    // The record is gone without grazing (wiped by a bomb).
    void Forget(int enemy, int slot);

    Mark MarkOf(int enemy, int slot) const;

private:
    // Null when the pair is outside what Reset made room for.
    uint8_t* At(int enemy, int slot);

    std::vector<uint8_t> marks;
    int bulletsPerEnemy = 0;
};
