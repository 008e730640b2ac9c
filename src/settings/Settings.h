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
    bool screenShake = true;
    bool hitBox = true;

    bool operator==(const Settings& other) const;
};
