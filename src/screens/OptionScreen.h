// OptionScreen (kScreenOption): switches sound on or off, and leads to the
// controls, volume and display screens. The sound choice takes effect at
// once (the menu music stops or restarts) and is saved in "Data\Sound.dat",
// which the load screen reads at the next start; the setting in use is
// checked.
#pragma once

#include "context/GameScreen.h"
#include "screens/Menu.h"
#include "util/PlayerFile.h"
#include "util/String.h"

// Writes the sound switch file: the 4 bytes of the flag, little-endian.
// False when it cannot be written; the setting then lasts for this run.
bool SaveSoundSetting(const String& path, int soundEnabled);
// Reads the sound switch file (PlayerFile.h): exactly 4 bytes, any nonzero
// value on. *soundEnabled becomes 1 for on and 0 for off; when the file is
// missing, unreadable or damaged (not 4 bytes long), 1.
PlayerFileStatus ReadSoundSetting(const String& path, int* soundEnabled);

class OptionScreen : public GameScreen {
public:
    enum Item {
        ItemSoundOn = 0,
        ItemSoundOff = 1,
        ItemBack = 2,
        ItemControls = 3,
        ItemVolume = 4,
        ItemDisplay = 5,
    };

    OptionScreen() = default;

    bool Enter() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    Menu menu;
    // The screen the closing menu leads to.
    const char* next = nullptr;
    // The item to open on when one of its screens comes back here; -1: the
    // sound setting's.
    int comingBackTo = -1;
};
