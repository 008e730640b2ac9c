// Collision: the hit tests between bullets and ships. A bullet of the
// player's craft against the enemies of the stage (which also picks its
// homing target), and an enemy bullet against the player's hit box.
#pragma once

#include <cstdint>
#include <span>

#include "game/Bullet.h"
#include "game/EnemyShip.h"
#include "game/Ship.h"
#include "sprite/SpriteAnimation.h"

// For a bullet of the player's craft. Picks a homing target among the
// enemies when the bullet has none (or its index is out of the list), then
// returns the index of the first active, not dying enemy that one of the
// bullet's five probe points touches, or -1. A hit spends the bullet unless
// its type passes through. `areas` holds each enemy's hit area for its
// current animation and clock (SpriteAnimation::HitAreaAt), so that enemies
// far from the bullet are passed over at once; an enemy without an area
// (the span is empty or shorter) is tested in full. The bullet keeps a
// pointer to its target in `enemies`, valid until the list changes; the
// next call renews it.
int HitEnemies(Bullet& bullet, std::span<const EnemyShip> enemies,
               std::span<const HitArea> areas = {});

// The player's hit box in screen pixels, edges inclusive: the ship's box
// less 10 pixels at either side and 15 at the bottom.
struct PlayerBox {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
PlayerBox PlayerHitBox(const Ship& player);
// False while the player is entering, inactive or dying: nothing hits it.
bool PlayerCanBeHit(const Ship& player);

// For an enemy bullet: true when it touches the player's hit box. Never
// while the player cannot be hit. A hit spends the bullet unless it is a
// type-6 laser.
bool HitPlayer(Bullet& bullet, const Ship& player);
