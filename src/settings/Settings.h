// The player's settings: key and button bindings, volumes, the display,
// and switches of the game. Kept in the settings file (SettingsFile.h);
// the sound switch has its own file, "Data\Sound.dat".
#pragma once

#include "settings/Bindings.h"

struct Settings {
    static constexpr int kMaxVolume = 100;
    static constexpr int kMaxWindowScale = 8;

    Bindings bindings = Bindings::Defaults();
    int musicVolume = 80;     // 0..100
    int effectsVolume = 100;  // 0..100
    bool fullscreen = false;
    int windowScale = 0;  // 1..kMaxWindowScale, 0: the largest that fits the desktop
    // What the game shows of the play; each can be switched off.
    bool screenShake = true;
    bool hitBox = true;  // the hit box as a dot while the fire key is held
    bool scorePopups = true;
    bool stageTally = true;
    bool hudDetails = true;  // the boss's health, the weapon, the rules and chain
    // The original scoring, without the chain and grazing; a game keeps the
    // rules it was started with.
    bool classicScoring = false;

    bool operator==(const Settings& other) const;
};
