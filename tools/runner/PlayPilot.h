// A simple pilot for the player's ship: it fires all the time, dodges the
// enemy shots coming down at it, and otherwise flies under the lowest item
// or the nearest enemy. Good enough to fly every stage to its end, which
// is what zdc play, zdc balance and the stage tests need of it.
#pragma once

#include "game/World.h"

// How well the pilot flies. The skills differ in how far ahead and how
// wide it watches for shots, in how often it looks again (between two
// looks it keeps its last decision, as a slow player does) and in whether
// it saves itself with a bomb.
struct PilotSkill {
    float lookAhead = 0.28f;   // screen heights above the ship it watches
    float halfWidth = 0.075f;  // screen widths either side it counts as a threat
    int thinkEvery = 1;        // frames from one decision to the next
    bool bombs = false;        // drops a bomb when a shot is about to hit
};

// The three skills zdc balance measures: 0 novice, 1 average (the pilot
// of zdc play), 2 expert.
constexpr int kPilotSkillCount = 3;
PilotSkill PilotSkillLevel(int level);
const char* PilotSkillName(int level);

// What the pilot remembers from frame to frame: its last decision.
struct PilotMemory {
    int frame = 0;
    int32_t up = 0, down = 0, left = 0, right = 0;
};

// One decision: the directions to steer in (1 or 0 each, as the ship's
// flags take them) and whether to drop a bomb now.
struct PilotCommand {
    int32_t up = 0, down = 0, left = 0, right = 0;
    bool bomb = false;
};

// What the pilot would do in the frame to come, reading the world only.
// False when it leaves the steering alone: outside play and the stage
// clear, or while the ship flies in or falls. memory may not be null.
bool DecidePilot(const World& world, const PilotSkill& skill, PilotMemory* memory,
                 PilotCommand* command);

// Sets the player's direction and firing flags for the next frame. With
// immortal, the ship's hit points and the lives are topped up first.
void SteerPilot(World& world, bool immortal);
// The same at a given skill; memory holds its decision between looks and
// may not be null.
void SteerPilot(World& world, bool immortal, const PilotSkill& skill, PilotMemory* memory);
