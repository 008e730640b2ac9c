// LoadScreen (kScreenLoad): the first screen of a run. Loads the fonts and
// the sound setting, then the whole sprite collection in one update while
// the company logo and a progress bar are drawn straight to the screen,
// and hands over to the title four seconds after it started.
#pragma once

#include "context/GameScreen.h"
#include "sprite/BitmapCache.h"

class LoadScreen : public GameScreen, public ProgressListener {
public:
    // Seconds from Enter until the title is requested (once loaded).
    static constexpr float kShowTime = 4.0f;

    LoadScreen() = default;

    bool Enter() override;
    bool Leave() override;
    bool Update(float dt, int paused) override;
    // The load display with the bar full.
    bool Render() override;
    // Draws and presents one frame of the load display at once: the logo
    // and the bar filled to the fraction (0..1; more runs past the outline).
    void Progress(float fraction) override;

    // Plain fields.
    BitmapRef logo;  // on the context's bitmap cache
    int loaded = 0;  // the collection load has been run

private:
    void ReadSoundSetting();
};
