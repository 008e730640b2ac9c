// What an enemy does by itself each frame: the enemy update (pattern,
// hit flash, dying, movement by its flags), the eleven movement patterns,
// the two firing rules, and the copy of an enemy from its template. The
// player's ship is always the target.
#pragma once

#include <cstdint>

class EnemyShip;
class GameObject;
class Ship;

// Movement patterns 0..kMovementPatternCount-1; any other number runs none.
constexpr int32_t kMovementPatternCount = 11;

// One frame of one enemy. Returns 0 in the frame in which its hit points
// are first found at or below 0 (the world then scores it), otherwise 1.
int UpdateEnemy(EnemyShip& enemy, float dt, Ship& player);
// Runs the enemy's movement pattern for one frame.
void RunMovementPattern(EnemyShip& enemy, float dt, Ship& player);

// Gun timer += dt; when it exceeds the fire interval it restarts and the
// enemy fires at the player.
void PlainFire(EnemyShip& enemy, float dt, const Ship& player);
// After each pause of fire-delay seconds the enemy shoots until it has
// bullet-limit bullets in flight, then pauses again. `countDelay` false
// skips the fire-delay increment (a pattern that counted it already).
void BurstFire(EnemyShip& enemy, float dt, const Ship& player, bool countDelay = true);

// Makes `enemy` a copy of `source` field by field, leaving the leader and
// the values that a fresh enemy keeps (fire delay, hit flash timer, bounds,
// burst switch, last contact, bombs).
void CopyFromTemplate(EnemyShip& enemy, const EnemyShip& source);

// Centres in screen units and the pixel centre of a moving object.
float CentreX(const GameObject& object);
float CentreY(const GameObject& object);
int32_t PixelCentreX(const GameObject& object);
// Clears the four direction flags.
void Stop(GameObject& object);
