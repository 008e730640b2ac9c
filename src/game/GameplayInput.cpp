// The keys and the stylus during play: the player ship's direction and
// firing flags, automatic and manual fire, bombs, the weapon keys, and the
// quit menu by key, button and pen. Runs once per frame at the end of the
// screen's update; every released and stylus flag it acts on is cleared,
// held flags are only read.
#include <cstdint>

#include "context/GameContext.h"
#include "context/ScreenNames.h"
#include "game/GameplayState.h"
#include "sprite/SpriteCollection.h"

namespace {

// Half the size of the dead zone around the ship's centre, in pixels.
constexpr int32_t kDeadZone = 7;
// The quit menu's animation in the banner entry.
constexpr int32_t kQuitMenuAnimation = 6;

// The number keys 1 to 8 in the order they are looked at, with the weapon
// type each selects.
struct WeaponKey {
    int slot;
    int32_t weaponType;
};
constexpr WeaponKey kWeaponKeys[] = {
    {KeyDigit0 + 1, kWeaponTripleLaser}, {KeyDigit0 + 3, kWeaponSweep},
    {KeyDigit0 + 4, kWeaponQuad},        {KeyDigit0 + 5, kWeaponFan},
    {KeyDigit0 + 6, kWeaponSwarm},       {KeyDigit0 + 2, kWeaponBeam},
    {KeyDigit0 + 7, kWeaponMissiles},    {KeyDigit0 + 8, kWeaponTripleMissiles},
};

// Reads a released or stylus flag and clears it.
bool Take(int& flag) {
    const bool set = flag != 0;
    flag = 0;
    return set;
}

void StopShip(Ship& ship) {
    ship.up = 0;
    ship.down = 0;
    ship.left = 0;
    ship.right = 0;
}

}  // namespace

void GameplayState::OpenQuitMenu() {
    paused = 1;
    quitChoice = kQuitItemResume;
    quitMenuClock = 0.0f;
}

// Up and Down choose between the two items (the releases stay for the ship
// below, which lets go of its directions); Start takes the choice, so it
// does not switch automatic fire while the menu is open.
void GameplayState::HandleQuitMenuKeys(InputState& input) {
    if (input.released[KeyUp] != 0) {
        quitChoice = kQuitItemResume;
    }
    if (input.released[KeyDown] != 0) {
        quitChoice = kQuitItemQuit;
    }
    if (Take(input.released[KeyStart])) {
        if (quitChoice == kQuitItemQuit) {
            SetNextState(kScreenMainMenu);
        } else {
            paused = 0;
        }
    }
}

// The keys held now are let go without a release (the window is gone), so
// the ship lets go of what they held as their releases would have it, and
// the pen stops steering.
void GameplayState::FocusLost() {
    if (Replaying()) {
        replayPaused = true;  // the replay waits for the player to come back
        return;
    }
    const InputState& input = Game().input;
    if (recorder.Begun() && !recorder.Ended()) {
        uint32_t held = 0;
        for (int slot = 0; slot < kKeySlotCount; ++slot) {
            held |= input.held[slot] != 0 ? 1u << slot : 0u;
        }
        recorder.Focus(held);
    }
    ApplyFocusLoss(input);
}

void GameplayState::ApplyFocusLoss(const InputState& input) {
    Ship& ship = world.player;
    if (input.held[KeyUp] != 0 && ship.animationState != kShipEntering) {
        ship.up = 0;
    }
    if (input.held[KeyDown] != 0) {
        ship.down = 0;
    }
    if (input.held[KeyLeft] != 0) {
        ship.left = 0;
    }
    if (input.held[KeyRight] != 0) {
        ship.right = 0;
    }
    if (input.held[KeyC] != 0) {
        ship.gunTimer = 0.0f;
        ship.firing = 0;
    }
    if (stylusSteering == 1) {
        stylusSteering = 0;
        if (ship.animationState != kShipEntering) {
            StopShip(ship);
        }
    }
    if (paused == 0 && (world.phase == kPhasePlay || world.phase == kPhaseStageClear)) {
        OpenQuitMenu();
        StopAllSounds();
    }
}

void GameplayState::HandleInput(float dt) {
    InputState& input = Game().input;
    Ship& ship = world.player;
    const int32_t phase = world.phase;
    if (paused != 0) {
        HandleQuitMenuKeys(input);
    }
    if (phase == kPhasePlay || phase == kPhaseStageClear) {
        HandleStylus(input, dt);
        if (input.held[KeyUp] != 0) {
            ship.up = 1;
            ship.down = 0;
        }
        // The entering ship keeps climbing whatever the keys say.
        if (Take(input.released[KeyUp]) && ship.animationState != kShipEntering) {
            ship.up = 0;
        }
        if (input.held[KeyLeft] != 0) {
            SteerLeft(dt);
        }
        if (Take(input.released[KeyLeft])) {
            ship.left = 0;
        }
        if (input.held[KeyDown] != 0 && ship.animationIndex != kShipEntering) {
            ship.down = 1;
            ship.up = 0;
        }
        if (Take(input.released[KeyDown])) {
            ship.down = 0;
        }
        if (input.held[KeyRight] != 0) {
            SteerRight(dt);
        }
        if (Take(input.released[KeyRight])) {
            ship.right = 0;
        }
        if (Take(input.released[KeyStart])) {
            // Automatic fire on or off; a full gun timer fires on the next
            // update, since every fire interval is shorter.
            if (ship.firing == 1) {
                ship.gunTimer = 0.0f;
                ship.firing = 0;
            } else {
                ship.gunTimer = 1.0f;
                ship.firing = 1;
            }
        }
    }

    // The keys below are read in every phase; the intro ignores the quit
    // menu and all bomb keys but the digit 0.
    const bool intro = phase == kPhaseIntro;
    if (Take(input.released[KeyA]) && !intro) {
        if (paused != 0) {
            paused = 0;
        } else {
            OpenQuitMenu();
        }
    }
    if (Take(input.released[KeyB])) {
        if (paused != 0) {
            SetNextState(kScreenMainMenu);
        } else if (!intro) {
            DropBomb();
        }
    }
    if (Take(input.released[KeyApp4]) && !intro) {
        DropBomb();
    }
    if (Take(input.released[KeyDigit0])) {
        DropBomb();
    }
    if (input.held[KeyC] != 0) {
        if (ship.firing == 0) {
            ship.gunTimer = 1.0f;
        }
        ship.firing = 1;
    }
    if (Take(input.released[KeyC])) {
        ship.gunTimer = 0.0f;
        ship.firing = 0;
    }
    for (const WeaponKey& key : kWeaponKeys) {
        if (Take(input.released[key.slot])) {
            ship.SetWeapon(key.weaponType);
        }
    }
}

void GameplayState::DropBomb() {
    Ship& ship = world.player;
    if (ship.dying == 0 && ship.bombs > 0 && world.bombActive == 0) {
        --ship.bombs;
        world.bombActive = 1;
        PlayEffect(&Game(), SoundBomb);
    }
}

void GameplayState::SteerLeft(float dt) {
    Ship& ship = world.player;
    ship.left = 1;
    ship.right = 0;
    camera.bits |= kCameraLeft;
    camera.NudgeLeft(dt);
}

void GameplayState::SteerRight(float dt) {
    Ship& ship = world.player;
    ship.right = 1;
    ship.left = 0;
    camera.bits |= kCameraRight;
    camera.NudgeRight(dt);
}

void GameplayState::HandleStylus(InputState& input, float dt) {
    if (Take(input.stylusDown)) {
        stylusPoint = input.stylusDownPos;
        stylusSteering = 1;
    }
    if (stylusSteering == 1) {
        if (paused != 0) {
            const SpriteObj* banners = Game().sprites.GetObject(kBannerSprite);
            const SpriteAnimation* menu =
                banners != nullptr ? banners->GetAnimation(kQuitMenuAnimation) : nullptr;
            if (menu != nullptr) {
                const Vec2 point(static_cast<float>(stylusPoint.x),
                                 static_cast<float>(stylusPoint.y));
                const int layer = menu->HitTest(point, Vec2(0.0f, 0.0f), 0.0f, 0);
                if (layer == kQuitItemResume) {
                    paused = 0;
                } else if (layer == kQuitItemQuit) {
                    SetNextState(kScreenMainMenu);
                }
            }
        }
        if (Take(input.stylusMoved)) {
            stylusPoint = input.stylusMovePos;
        }
        SteerByStylus(dt);
    }
    if (Take(input.stylusUp)) {
        stylusSteering = 0;
        if (world.player.animationState != kShipEntering) {
            StopShip(world.player);
        }
    }
}

void GameplayState::SteerByStylus(float dt) {
    Ship& ship = world.player;
    const int32_t sx = stylusPoint.x + PixelX(camera.x);
    const int32_t sy = stylusPoint.y + PixelY(camera.y);
    const int32_t cx = PixelX(ship.x) + ship.width / 2;
    const int32_t cy = PixelY(ship.y) + ship.height / 2;
    if (cy - kDeadZone < sy && sy < cy + kDeadZone) {
        // Level with the ship: only sideways, and only outside the dead zone.
        StopShip(ship);
    } else if (sy >= cy + kDeadZone) {
        ship.down = 1;
        ship.up = 0;
    } else {
        ship.up = 1;
        ship.down = 0;
    }
    if (sx < cx - kDeadZone) {
        SteerLeft(dt);
    } else if (sx > cx + kDeadZone) {
        SteerRight(dt);
    }
}
