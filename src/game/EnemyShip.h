// EnemyShip: a Ship with the state its movement pattern keeps (entry tick,
// step, reaches, home position, pattern number, leader). The enemy update
// and the patterns that use these fields belong to the world.
#pragma once

#include <cstdint>

#include "game/Ship.h"

class EnemyShip : public Ship {
public:
    EnemyShip();
    ~EnemyShip() override;
    EnemyShip(const EnemyShip&) = default;
    EnemyShip& operator=(const EnemyShip&) = default;

    // The Ship record, then 13 pattern values (52 bytes): spare 1, entry
    // tick, movement step, spare 2, score value, entered, left reach, right
    // reach, spare 3, spare 4, home position, movement pattern. The
    // fire-delay timer and the leader are not part of it.
    bool Save(OutStream& out) const override;
    bool Load(InStream& in) override;

    int32_t entered = 0;  // 1 once the schedule has released the enemy
    int32_t spare1 = 0;
    int32_t entryTick = 0;  // schedule tick at which the enemy is released
    int32_t movementStep = 0;
    int32_t spare2 = 0;
    int32_t scoreValue = 15;
    float fireDelayTimer = 0.0f;  // seconds counted toward the fire delay
    float leftReach = 0.1f;
    float rightReach = 0.1f;
    float spare3 = 0.1f;
    float spare4 = 0.1f;
    Vec2 homePosition;
    int32_t movementPattern = 0;
    EnemyShip* leader = nullptr;  // the enemy a follower copies; not owned, not saved
};
