// A simple pilot for the player's ship: it fires all the time, dodges the
// enemy shots coming down at it, and otherwise flies under the lowest item
// or the nearest enemy. Good enough to fly every stage to its end, which
// is what zdc play and the stage tests need of it.
#pragma once

#include "game/World.h"

// Sets the player's direction and firing flags for the next frame. With
// immortal, the ship's hit points and the lives are topped up first.
void SteerPilot(World& world, bool immortal);
