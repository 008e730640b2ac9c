// The eleven movement patterns. Each runs once per frame while the enemy
// has hit points, sets the direction flags that the enemy update then
// moves by, and decides when to shoot. "Go to step m" also stops the enemy
// (all four flags cleared) in that frame.
#include <cstdlib>

#include "game/EnemyControl.h"
#include "game/EnemyShip.h"
#include "util/System.h"

namespace {

void GoToStep(EnemyShip& e, int32_t step) {
    e.movementStep = step;
    Stop(e);
}

bool PlayerEntering(const Ship& player) {
    return player.animationState == kShipEntering;
}

float WidthUnits(const GameObject& o) {
    return static_cast<float>(o.width) * kUnitsPerPixelX;
}

float HeightUnits(const GameObject& o) {
    return static_cast<float>(o.height) * kUnitsPerPixelY;
}

// The gun timer runs; a shot follows when it expires.
void TimedShot(EnemyShip& e, float dt, const Ship& player, bool advance) {
    if (advance) {
        e.gunTimer += dt;
    }
    if (e.gunTimer > e.fireInterval) {
        e.gunTimer = 0.0f;
        e.Fire(dt, &player);
    }
}

// Zigzag descent around the home x; a right reach of 0 flies one diagonal.
void ZigzagDescent(EnemyShip& e, float dt, const Ship& player) {
    BurstFire(e, dt, player);
    if (e.left) {
        e.left = 1;
        e.right = 0;
        e.down = 1;
        if (e.rightReach != 0.0f && CentreX(e) < e.homePosition.x - e.leftReach) {
            e.movementStep = 1;
            e.left = 0;
            e.right = 1;
            e.down = 0;
            e.up = 0;
        }
    } else if (e.right) {
        e.right = 1;
        e.left = 0;
        e.down = 1;
        if (e.rightReach != 0.0f && CentreX(e) > e.homePosition.x + e.rightReach) {
            e.movementStep = 0;
            e.right = 0;
            e.left = 1;
            e.down = 0;
            e.up = 0;
        }
    }
    if (e.y > 1.0f) {
        Stop(e);
        e.active = 0;
    }
}

// Bouncing between x 0.1 and 0.9 on the way down.
void BouncingDescent(EnemyShip& e, float dt, const Ship& player) {
    if (e.left) {
        e.left = 1;
        e.right = 0;
        e.down = 1;
        if (CentreX(e) < 0.1f) {
            e.left = 0;
            e.right = 1;
            e.down = 0;
            e.up = 0;
        }
    } else if (e.right) {
        e.right = 1;
        e.left = 0;
        e.down = 1;
        if (CentreX(e) > 0.9f) {
            e.right = 0;
            e.left = 1;
            e.down = 0;
            e.up = 0;
        }
    }
    PlainFire(e, dt, player);
}

// A rectangle: left, down, right, up; shooting on the horizontal legs.
void RectangleCircuit(EnemyShip& e, float dt, const Ship& player) {
    switch (e.movementStep) {
        case 0:
            e.left = 1;
            e.right = 0;
            PlainFire(e, dt, player);
            if (CentreX(e) < 0.1f) {
                GoToStep(e, 1);
            }
            break;
        case 1:
            e.down = 1;
            if (CentreY(e) > 0.7f) {
                GoToStep(e, 2);
            }
            break;
        case 2:
            e.right = 1;
            e.left = 0;
            PlainFire(e, dt, player);
            if (CentreX(e) > 0.8f) {
                GoToStep(e, 3);
            }
            break;
        case 3:
            e.up = 1;
            if (CentreY(e) < 0.2f) {
                GoToStep(e, 0);
            }
            break;
        default:
            break;
    }
}

// Dives, then drifts down tracking the player and shoots when lined up.
void DiveAndTrack(EnemyShip& e, float dt, const Ship& player) {
    const bool aimed = e.weaponType == kWeaponAimed;
    if (e.movementStep == 0) {
        e.down = 1;
        if (e.y > 0.2f) {
            GoToStep(e, 1);
            e.animationClock = 0.0f;
        }
        TimedShot(e, dt, player, aimed);
    } else if (e.movementStep == 1) {
        if (PlayerEntering(player)) {
            return;
        }
        Stop(e);
        const int32_t mine = PixelCentreX(e);
        const int32_t theirs = PixelCentreX(player);
        if (mine >= theirs - 10 && mine <= theirs + 10) {
            PlainFire(e, dt, player);
        } else {
            if (mine > theirs + 10) {
                e.left = 1;
            } else {
                e.right = 1;
            }
            TimedShot(e, dt, player, aimed);
        }
        e.down = 1;
    }
}

// Dives to a third of the screen, then closes in on the player at two
// thirds of the distance per second.
void DiveAndChase(EnemyShip& e, float dt, const Ship& player) {
    constexpr float kClosing = 0.6666667f;
    if (e.movementStep == 0) {
        e.down = 1;
        if (CentreY(e) > 0.3f) {
            GoToStep(e, 1);
        }
        e.gunTimer += dt;
        if (e.gunTimer > e.fireInterval) {
            e.gunTimer = dt;
            if (e.gunTimer > e.fireInterval) {
                e.gunTimer = 0.0f;
                e.Fire(dt, &player);
            }
        }
    } else if (e.movementStep == 1) {
        if (PlayerEntering(player)) {
            return;
        }
        Stop(e);
        const float cx = CentreX(e);
        const float playerX = CentreX(player);
        e.ySpeed = (CentreY(player) - CentreY(e)) * kClosing;
        if (playerX > cx) {
            e.right = 1;
            e.xSpeed = (playerX - cx) * kClosing;
        } else if (playerX < cx) {
            e.left = 1;
            e.xSpeed = (cx - playerX) * kClosing;
        } else {
            e.xSpeed = 0.0f;
        }
        PlainFire(e, dt, player);
        e.down = 1;
    }
}

// A boss's sweeps turn at their marks (centre x), or sooner where its hull
// would pass a side of the screen: a hull wider than the marks allow
// stays whole in view. The turn stops the boss in that frame, so a margin
// of two pixels keeps the last step inside.
constexpr float kSideMargin = 2.0f / 240.0f;
bool PastLeftTurn(const EnemyShip& e, float mark) {
    return CentreX(e) < mark || e.x <= kSideMargin;
}
bool PastRightTurn(const EnemyShip& e, float mark) {
    return CentreX(e) > mark || e.x + WidthUnits(e) >= 1.0f - kSideMargin;
}

// A boss that sweeps and bursts while strong, and charges the player once
// below 500 hit points.
void TwoModeBoss(EnemyShip& e, float dt, const Ship& player) {
    if (e.hitPoints >= 500) {
        e.fireDelayTimer += dt;
        switch (e.movementStep) {
            case 0:
                e.down = 1;
                if (e.y > 0.1f) {
                    GoToStep(e, 1);
                }
                break;
            case 1:
                BurstFire(e, dt, player, false);
                e.right = 0;
                e.left = 1;
                if (PastLeftTurn(e, 0.1f)) {
                    GoToStep(e, 2);
                }
                break;
            case 2:
                BurstFire(e, dt, player, false);
                e.right = 1;
                e.left = 0;
                if (PastRightTurn(e, 0.95f)) {
                    GoToStep(e, 1);
                }
                break;
            default:
                break;
        }
        return;
    }
    constexpr float kCharge = 0.5555556f;
    switch (e.movementStep) {
        case 0:
            e.down = 1;
            if (e.y > 0.2f) {
                GoToStep(e, 1);
            }
            break;
        case 1:
            e.fireDelayTimer += dt;
            if (e.fireDelayTimer > 0.5f) {
                e.fireDelayTimer = 0.0f;
                GoToStep(e, 2);
            }
            break;
        case 2: {
            const float cy = CentreY(e);
            const float playerY = CentreY(player);
            if (playerY > cy) {
                e.down = 1;
                e.ySpeed = (playerY - cy) * kCharge;
            } else {
                e.up = 1;
                e.ySpeed = (cy - playerY) * kCharge;
            }
            if (CentreX(player) < CentreX(e)) {
                e.left = 1;
            } else {
                e.right = 1;
            }
            e.movementStep = 3;
            break;
        }
        case 3:
            e.fireDelayTimer += dt;
            if (e.fireDelayTimer > 1.8f) {
                e.fireDelayTimer = 0.0f;
                GoToStep(e, 4);
                break;
            }
            if (e.y <= 0.0f && !e.down) {
                GoToStep(e, 4);
            }
            // At the left side the charge stops going left, also when a
            // sweep's right flag carried over into it (left wins over
            // right, so it would otherwise fly on off the screen).
            if (e.x <= 0.0f) {
                e.left = 0;
            }
            if (e.y + HeightUnits(e) >= 1.0f && !e.up) {
                GoToStep(e, 4);
            }
            if (e.x + WidthUnits(e) >= 1.0f && !e.left) {
                e.right = 0;
            }
            break;
        case 4:
            PlainFire(e, dt, player);
            e.up = 1;
            if (e.y < 0.05f) {
                GoToStep(e, 0);
            }
            break;
        default:
            break;
    }
}

// True when the player's pixel centre lies strictly within 5 pixels of the
// enemy's.
bool AbovePlayer(const EnemyShip& e, const Ship& player) {
    const int32_t mine = PixelCentreX(e);
    const int32_t theirs = PixelCentreX(player);
    return theirs > mine - 5 && theirs < mine + 5;
}

// A boss that sweeps while calm; once angry it sweeps until it is above the
// player, dives to the player's level and climbs back firing.
void CalmAndAngryBoss(EnemyShip& e, float dt, const Ship& player) {
    if (e.hitPoints >= 720) {
        switch (e.movementStep) {
            case 0:
                e.down = 1;
                PlainFire(e, dt, player);
                if (e.y > 0.14f) {
                    GoToStep(e, 1);
                }
                break;
            case 1:
                BurstFire(e, dt, player);
                e.right = 0;
                e.left = 1;
                if (PastLeftTurn(e, 0.1f)) {
                    GoToStep(e, 2);
                }
                break;
            case 2:
                BurstFire(e, dt, player);
                e.right = 1;
                e.left = 0;
                if (PastRightTurn(e, 0.95f)) {
                    GoToStep(e, 1);
                }
                break;
            default:
                break;
        }
        return;
    }
    switch (e.movementStep) {
        case 1:
            BurstFire(e, dt, player);
            e.right = 0;
            e.left = 1;
            if (PlayerEntering(player)) {
                break;
            }
            if (AbovePlayer(e, player)) {
                GoToStep(e, 3);
            } else if (PastLeftTurn(e, 0.1f)) {
                GoToStep(e, 2);
            }
            break;
        case 2:
            BurstFire(e, dt, player);
            e.right = 1;
            e.left = 0;
            if (PlayerEntering(player)) {
                break;
            }
            if (AbovePlayer(e, player)) {
                GoToStep(e, 3);
            } else if (PastRightTurn(e, 0.9f)) {
                GoToStep(e, 1);
            }
            break;
        case 3:
            e.down = 1;
            if (e.y + HeightUnits(e) > player.y + HeightUnits(player)) {
                GoToStep(e, 4);
            }
            break;
        case 4:
            if (e.fireDelayTimer > e.fireDelay) {
                TimedShot(e, dt, player, true);
            }
            e.up = 1;
            if (e.y < 0.2f) {
                GoToStep(e, 1);
            }
            break;
        default:  // step 0 of the angry boss: it stays where it is
            break;
    }
}

// Flies to random waypoints in the upper half, bursting all the way.
void RandomWaypoints(EnemyShip& e, float dt, const Ship& player) {
    switch (e.movementStep) {
        case 0:
            BurstFire(e, dt, player);
            e.down = 1;
            if (e.y > 0.1f) {
                GoToStep(e, 1);
            }
            break;
        case 1: {
            e.targetX = static_cast<float>(Random() % 100) * 0.01f;
            e.targetY = static_cast<float>(Random() % 100) * 0.005f;
            const float widthUnits = WidthUnits(e);
            const float half = widthUnits * 0.5f;
            if (e.targetX > CentreX(e) && e.targetX < e.x + widthUnits) {
                e.targetX = e.x + widthUnits;
            }
            if (e.targetX + half > 1.0f) {
                e.targetX = 1.0f;
            } else if (e.targetX - half < 0.0f) {
                e.targetX *= 2.0f;
            }
            GoToStep(e, 2);
            break;
        }
        case 2: {
            BurstFire(e, dt, player);
            const float cx = CentreX(e);
            if (cx < e.targetX - 0.001f) {
                e.right = 1;
                e.left = 0;
            } else if (cx > e.targetX + 0.001f) {
                e.right = 0;
                e.left = 1;
            } else {
                Stop(e);
            }
            const float cy = CentreY(e);
            if (cy < e.targetY - 0.001f) {
                e.down = 1;
                e.up = 0;
            } else if (cy > e.targetY + 0.001f) {
                e.down = 0;
                e.up = 1;
            } else {
                GoToStep(e, 1);
            }
            break;
        }
        default:
            break;
    }
}

// Brakes in the middle of the screen, then veers away upward toward the
// player's side, speeding up until it leaves (increments per frame).
void BrakeAndVeer(EnemyShip& e, float dt, const Ship& player) {
    switch (e.movementStep) {
        case 0:
            e.down = 1;
            e.yBonusSpeed += 0.001f;
            if (CentreY(e) > 0.5f) {
                e.yBonusSpeed -= 0.006f;
                if (e.ySpeed + e.yBonusSpeed <= 0.0f) {
                    GoToStep(e, 1);
                }
            }
            break;
        case 1:
            e.up = 1;
            if (CentreX(e) > CentreX(player)) {
                e.left = 1;
            } else {
                e.right = 1;
            }
            e.movementStep = 2;
            break;
        case 2:
            PlainFire(e, dt, player);
            e.yBonusSpeed += 0.005f;
            e.xBonusSpeed += 0.0025f;
            if (e.x + WidthUnits(e) < 0.0f || e.x > 1.0f) {
                e.active = 0;
            }
            break;
        default:
            break;
    }
}

// Dives, turns toward the player's side, slows and turns back down
// (increments per frame).
void DiveTurnReturn(EnemyShip& e, float dt, const Ship& player) {
    switch (e.movementStep) {
        case 0:
            e.gunTimer += dt;
            e.down = 1;
            e.yBonusSpeed += 0.001f;
            if (CentreY(e) > 0.5f) {
                GoToStep(e, 1);
            }
            break;
        case 1:
            e.gunTimer += dt;
            e.down = 1;
            if (CentreX(e) > CentreX(player)) {
                e.left = 1;
            } else {
                e.right = 1;
            }
            e.xSpeed = 0.4f;
            e.ySpeed = 0.2f;
            e.movementStep = 2;
            break;
        case 2:
            PlainFire(e, dt, player);
            e.gunTimer += dt;
            e.yBonusSpeed -= 0.0035f;
            if (e.y < 0.4f) {
                Stop(e);
                e.yBonusSpeed = e.ySpeed + e.yBonusSpeed;
                e.movementStep = 3;
            }
            break;
        case 3:
            if (CentreX(e) > CentreX(player)) {
                e.left = 1;
            } else {
                e.right = 1;
            }
            e.movementStep = 4;
            break;
        case 4:
            e.down = 1;
            e.yBonusSpeed += 0.005f;
            break;
        default:
            break;
    }
}

// Flies in formation with its leader and goes down with it.
void Follower(EnemyShip& e, float dt, const Ship& player) {
    const EnemyShip* leader = e.leader;
    if (leader == nullptr) {
        return;  // no one to follow: it keeps the flags it has
    }
    Stop(e);
    if (leader->dying) {
        e.TakeDamage(999999);
    }
    e.left = leader->left;
    e.right = leader->right;
    e.up = leader->up;
    e.down = leader->down;
    e.ySpeed = leader->ySpeed;
    e.xSpeed = leader->xSpeed;
    e.xBonusSpeed = leader->xBonusSpeed;
    e.yBonusSpeed = leader->yBonusSpeed;
    BurstFire(e, dt, player);
}

}  // namespace

void RunMovementPattern(EnemyShip& enemy, float dt, Ship& player) {
    switch (enemy.movementPattern) {
        case 0:
            ZigzagDescent(enemy, dt, player);
            break;
        case 1:
            BouncingDescent(enemy, dt, player);
            break;
        case 2:
            RectangleCircuit(enemy, dt, player);
            break;
        case 3:
            DiveAndTrack(enemy, dt, player);
            break;
        case 4:
            DiveAndChase(enemy, dt, player);
            break;
        case 5:
            TwoModeBoss(enemy, dt, player);
            break;
        case 6:
            CalmAndAngryBoss(enemy, dt, player);
            break;
        case 7:
            RandomWaypoints(enemy, dt, player);
            break;
        case 8:
            BrakeAndVeer(enemy, dt, player);
            break;
        case 9:
            DiveTurnReturn(enemy, dt, player);
            break;
        case 10:
            Follower(enemy, dt, player);
            break;
        default:
            break;
    }
}
