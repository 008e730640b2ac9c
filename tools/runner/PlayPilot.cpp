// The pilot of zdc play and of the stage tests.
#include "PlayPilot.h"

#include <cmath>

namespace {

// Turns the state of the world into one frame's steering. DecidePilot only reads the world and
// fills a command; SteerPilot writes that command onto the ship's flags, so it has to run before
// the frame that is to obey it. A threat comes first, then the lowest item, then the lowest enemy
// above the ship, and each only sets a target point to steer at. Positions are screen fractions
// with y growing downward, while sizes are scaled to them first.
float CentreX(const GameObject& o) {
    return o.x + o.width * kUnitsPerPixelX * 0.5f;
}
float CentreY(const GameObject& o) {
    return o.y + o.height * kUnitsPerPixelY * 0.5f;
}

}  // namespace

PilotSkill PilotSkillLevel(int level) {
    PilotSkill skill;
    // Level 1 takes neither branch and keeps the struct's defaults: 0.28 ahead, 0.075 to each
    // side, a look every frame and no bombs.
    if (level <= 0) {
        skill.lookAhead = 0.16f;
        skill.halfWidth = 0.055f;
        skill.thinkEvery = 10;
    } else if (level >= 2) {
        skill.lookAhead = 0.34f;
        skill.halfWidth = 0.09f;
        skill.bombs = true;
    }
    return skill;
}

const char* PilotSkillName(int level) {
    return level <= 0 ? "novice" : level == 1 ? "average" : "expert";
}

void SteerPilot(World& w, bool immortal) {
    PilotMemory memory;
    SteerPilot(w, immortal, PilotSkill(), &memory);
}

void SteerPilot(World& w, bool immortal, const PilotSkill& skill, PilotMemory* memory) {
    Ship& p = w.player;
    p.firing = 1;
    if (immortal) {
        p.hitPoints = 100;
        w.lives = 3;
    }
    PilotCommand command;
    if (!DecidePilot(w, skill, memory, &command)) {
        return;
    }
    // As the bomb key does it (the gameplay input's rule).
    if (command.bomb) {
        // DecidePilot asks for a bomb only with one in stock and none going off, so the count
        // cannot fall below zero here.
        --p.bombs;
        w.bombActive = 1;
    }
    p.up = command.up;
    p.down = command.down;
    p.left = command.left;
    p.right = command.right;
}

bool DecidePilot(const World& w, const PilotSkill& skill, PilotMemory* memory,
                 PilotCommand* command) {
    const Ship& p = w.player;
    if (w.phase != kPhasePlay && w.phase != kPhaseStageClear) {
        return false;
    }
    if (p.animationState == kShipEntering || p.dying) {
        return false;
    }
    *command = PilotCommand();
    // With thinkEvery at 10, counts 0, 10 and 20 get a fresh look and those between repeat the
    // remembered directions. The bomb stays false on a repeat, so one decision drops one bomb.
    if (skill.thinkEvery > 1 && memory->frame++ % skill.thinkEvery != 0) {
        command->up = memory->up;
        command->down = memory->down;
        command->left = memory->left;
        command->right = memory->right;
        return true;
    }
    const float px = CentreX(p), py = CentreY(p);
    float dodge = 0.0f;
    bool close = false;
    for (int j = 0; j < w.EnemyCount(); ++j) {
        const EnemyShip& e = w.Enemies()[j];
        // A ship coming down onto the player's ship is dodged as a shot is.
        if (e.active && !e.dying && e.entered) {
            const float half = (e.width * kUnitsPerPixelX + p.width * kUnitsPerPixelX) * 0.5f;
            const float dx = CentreX(e) - px;
            // Positive while the enemy's lower edge is still above the top of the ship, negative
            // once it has passed it.
            const float gap = p.y - (e.y + e.height * kUnitsPerPixelY);
            if (std::fabs(dx) < half + 0.02f && gap < 0.04f + skill.lookAhead * 0.1f &&
                gap > -(e.height + p.height) * kUnitsPerPixelY) {
                dodge += (dx > 0 ? -1.0f : 1.0f) * skill.lookAhead;
            }
        }
        for (int b = 0; b < e.BulletCount(); ++b) {
            const Bullet& s = e.BulletAt(b);
            if (!s.active) {
                continue;
            }
            float dy = py - CentreY(s), dx = CentreX(s) - px;
            if (dy > -0.03f && dy < skill.lookAhead && std::fabs(dx) < skill.halfWidth) {
                // Nearer shots push harder: looking 0.28 ahead, a shot 0.05 above adds 0.25 and
                // one 0.25 above adds 0.05. The sign points away from the shot, and the sum
                // decides the side.
                dodge += (dx > 0 ? -1.0f : 1.0f) * (skill.lookAhead + 0.02f - dy);
                close = close || (dy < 0.07f && std::fabs(dx) < 0.035f);
            }
        }
    }
    command->bomb =
        skill.bombs && close && p.bombs > 0 && w.bombActive == 0 && w.phase == kPhasePlay;
    float tx = px, ty = 0.8f;
    if (dodge != 0.0f) {
        tx = px + (dodge > 0 ? 0.1f : -0.1f);
        // At px 0.9 a dodge to the right would aim at 1.0, too near the edge, so the target
        // becomes 0.8 on the other side.
        if (tx < 0.06f || tx > 0.94f) {
            tx = px - (dodge > 0 ? 0.1f : -0.1f);
        }
    } else {
        const Item* item = nullptr;
        for (const Item& it : w.items) {
            if (it.active && (!item || it.y > item->y)) {
                item = &it;
            }
        }
        if (item) {
            tx = CentreX(*item);
            ty = std::fmin(0.85f, std::fmax(0.45f, CentreY(*item)));
        } else {
            const EnemyShip* best = nullptr;
            for (int j = 0; j < w.EnemyCount(); ++j) {
                const EnemyShip& e = w.Enemies()[j];
                if (!e.active || e.dying || e.y < -0.1f || e.y > p.y) {
                    continue;
                }
                if (!best || e.y > best->y) {
                    best = &e;
                }
            }
            if (best) {
                tx = CentreX(*best);
            }
        }
    }
    // The 0.01 margin keeps the ship from swinging left and right around its target.
    if (tx < px - 0.01f) {
        command->left = 1;
    } else if (tx > px + 0.01f) {
        command->right = 1;
    }
    if (ty < py - 0.02f) {
        command->up = 1;
    } else if (ty > py + 0.02f) {
        command->down = 1;
    }
    memory->up = command->up;
    memory->down = command->down;
    memory->left = command->left;
    memory->right = command->right;
    return true;
}
