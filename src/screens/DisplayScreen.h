// DisplayScreen (kScreenDisplay): fullscreen, or a window at the largest
// size that fits the desktop or at a chosen whole scale of 240 x 320; then
// the switches of what the game shows of the play (the shake, the hit box,
// pop-ups, the stage tally, the HUD's details) and of the classic scoring.
// The mode in use and every switch that is on carry the check mark; a
// choice applies at once (a switch of the rules from the next game on) and
// is saved in the settings file.
#pragma once

#include "context/GameScreen.h"
#include "screens/SettingsList.h"

class DisplayScreen : public GameScreen {
public:
    // Rows: fullscreen, the largest window, scales 1 .. scaleCount, back.
    static constexpr int kRowFullscreen = 0;
    static constexpr int kRowLargest = 1;
    static constexpr int kMaxScales = 6;
    // The switches, in their rows' order after the window scales.
    enum Switch : int {
        SwitchShake,
        SwitchHitBox,
        SwitchPopups,
        SwitchTally,
        SwitchHudDetails,
        SwitchClassicScoring,
        kSwitchCount,
    };

    DisplayScreen() = default;

    bool Enter() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    // The row of the mode in use.
    int CurrentRow() const;
    // Applies and saves the mode of a row, or turns its switch over (not
    // Back).
    void Choose(int row);
    int FirstSwitchRow() const { return 2 + scaleCount; }
    int BackRow() const { return FirstSwitchRow() + kSwitchCount; }
    // The setting a switch stands for.
    bool& SwitchSetting(Switch which) const;

    SettingsList list;
    int scaleCount = 1;  // window scales offered: those that fit the desktop
};
