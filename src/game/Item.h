// Item: a capsule left by a destroyed enemy. It drifts diagonally, bounces
// off the screen edges, and gives the player's ship a weapon line, energy,
// speed, a bomb or (through the world) a life when touched. Weapon capsules
// (types 0 to 2) change line every 1.5 seconds while they fly.
#pragma once

#include <cstdint>

#include "game/GameObject.h"

class Ship;

enum ItemType : int32_t {
    kItemWeaponLine1 = 0,
    kItemWeaponLine2 = 1,
    kItemWeaponLine3 = 2,
    kItemEnergy = 3,
    kItemSpeed = 4,
    kItemBomb = 5,
    kItemLife = 6,
};

class Item : public GameObject {
public:
    Item();
    ~Item() override;
    Item(const Item&) = default;
    Item& operator=(const Item&) = default;

    // One frame: type cycling, animation, movement with bounces.
    void Update(float dt);
    // When the player's current animation box touches the item: the item is
    // used up, its effect is applied to the ship and its type is returned
    // (the world adds the points and, for a life, the life). Otherwise -1.
    int Pickup(Ship& player);

    int32_t itemType;
    float typeClock;  // seconds since the type last changed
    int32_t spare;
};

// The item type that a drawn number 0..114 gives; -1 outside that range.
int32_t ItemTypeFromDraw(int32_t r);
// The animation that shows an item type; -1 for an unknown type.
int32_t ItemAnimation(int32_t type);
// Points for picking up an item type; 0 for an unknown type.
int32_t ItemPoints(int32_t type);
// The effect of an item type on a ship (nothing for a life or an unknown
// type: lives belong to the world).
void ApplyItem(int32_t type, Ship& ship);
// The next weapon of a weapon line (0, 1 or 2) after the ship's weapon type.
int32_t NextWeapon(int32_t line, int32_t weaponType);
