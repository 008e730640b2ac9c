// Bullet: one record of a ship's pool of 20. A firing pattern switches it on;
// then Move runs the per-weapon-type behaviour (damage, animation, homing,
// curving) and the motion with removal at the screen edges, and the hit
// tests check it against the ships of the other side.
#pragma once

#include <cstdint>

#include "game/GameObject.h"

class EnemyShip;
class Ship;
struct HitArea;

// Sprite collection entry that holds every bullet animation.
constexpr int32_t kBulletSprite = 23;

class Bullet : public GameObject {
public:
    Bullet();
    ~Bullet() override;
    Bullet(const Bullet&) = default;
    Bullet& operator=(const Bullet&) = default;

    // The GameObject record, then spare, damage, target index, weapon type
    // and the target index again (20 bytes). Load reads the same sequence,
    // so the second copy of the target index is the one kept.
    bool Save(OutStream& out) const override;
    bool Load(InStream& in) override;

    // The behaviour step for the weapon type, then the motion by the four
    // flags for dt seconds. A bullet that leaves the screen is removed.
    void Move(float dt);
    // For a bullet of the player's craft: remembers the enemy list, picks a
    // homing target when it has none, and returns the index of the first
    // active, not dying enemy that one of its five probe points touches, or
    // -1. A hit spends the bullet unless it is a pass-through type.
    int HitEnemies(EnemyShip* enemies, int count);
    // The same, with each enemy's hit area for its current animation and
    // clock (one per enemy, from SpriteAnimation::HitAreaAt), so that enemies
    // far from the bullet are passed over at once. Null areas test every
    // enemy in full.
    int HitEnemies(EnemyShip* enemies, int count, const HitArea* areas);
    // For an enemy bullet: 0 when it touches the player's shrunken hit box
    // (spending the bullet unless it is a type-6 laser), otherwise -1.
    int HitPlayer(const Ship& player);

    // Makes the bullet idle: inactive, no flags, no bonus speeds, no target.
    void Remove();

    int32_t spare;
    int32_t damage;       // hit points a hit takes; set by every behaviour step
    int32_t targetIndex;  // homing target in the target list, -1 for none
    // The enemies the target index counts in (not owned, not saved; null
    // until HitEnemies has run), and how many there are.
    EnemyShip* targetList;
    int32_t targetCount;
    int32_t weaponType;  // copied from the firing ship
    int32_t homingLock;  // 1 once a homing missile has turned toward its target

private:
    void BehaviourStep(float dt);
    void HomingStep(float dt);
    void SwarmStep(float dt);
    // The homing target, or null when none is known or it is out of range.
    const EnemyShip* Target() const;
};

// Types whose bullets fly on through what they hit.
bool PassesThroughEnemies(int32_t weaponType);
