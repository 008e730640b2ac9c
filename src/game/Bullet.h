// Bullet: one record of a ship's pool of 20. A firing pattern switches it on;
// then Move runs the per-weapon-type behaviour (damage, animation, homing,
// curving) and the motion with removal at the screen edges, and the hit
// tests (Collision.h) check it against the ships of the other side. A
// bullet knows no ships: its homing target is just a GameObject.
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
    // The hit tests of Collision.h for `count` enemies (none when null or
    // count < 1), with `count` hit areas or, when null, none; they are
    // defined with them in Collision.cpp.
    int HitEnemies(EnemyShip* enemies, int count);
    int HitEnemies(EnemyShip* enemies, int count, const HitArea* areas);
    // 0 on a hit, otherwise -1.
    int HitPlayer(const Ship& player);

    // Makes the bullet idle: inactive, no flags, no bonus speeds, no target.
    void Remove();
    // A bullet spent on a hit: inactive, no flags, no homing lock. Its
    // speeds and clock are left as they are.
    void Spend();

    int32_t spare;
    int32_t damage;       // hit points a hit takes; set by every behaviour step
    int32_t targetIndex;  // homing target in the enemy list, -1 for none
    // The enemy at the target index in the list the last enemy hit test saw
    // (not owned, not saved); null until then, after Load, and with no
    // target. Only read while the target index is 0 or more.
    const GameObject* target;
    int32_t weaponType;  // a Weapon (or any stored number), copied from the firing ship
    int32_t homingLock;  // 1 once a homing missile has turned toward its target

private:
    void BehaviourStep(float dt);
    void HomingStep(float dt);
    void SwarmStep(float dt);
    // The homing target, or null when none is known.
    const GameObject* Target() const;
};

// Types whose bullets fly on through what they hit.
bool PassesThroughEnemies(int32_t weaponType);
