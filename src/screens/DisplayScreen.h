// DisplayScreen (kScreenDisplay): fullscreen, or a window at the largest
// size that fits the desktop or at a chosen whole scale of 240 x 320. The
// mode in use carries the check mark; a choice applies at once and is
// saved in the settings file.
#pragma once

#include "context/GameScreen.h"
#include "screens/SettingsList.h"

class DisplayScreen : public GameScreen {
public:
    // Rows: fullscreen, the largest window, scales 1 .. scaleCount, back.
    static constexpr int kRowFullscreen = 0;
    static constexpr int kRowLargest = 1;
    static constexpr int kMaxScales = 6;

    DisplayScreen() = default;

    bool Enter() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    // The row of the mode in use.
    int CurrentRow() const;
    // Applies and saves the mode of a row (not Back).
    void Choose(int row);
    int BackRow() const { return 2 + scaleCount; }

    SettingsList list;
    int scaleCount = 1;  // window scales offered: those that fit the desktop
};
