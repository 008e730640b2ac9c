// The load screen: fonts, logo, sound setting, the collection load with its
// progress display, and the hand-over to the title.
#include "screens/LoadScreen.h"

#include "context/ScreenNames.h"
#include "gfx/Surface.h"
#include "screens/FrontAnimations.h"
#include "screens/OptionScreen.h"
#include "util/System.h"

namespace {

// The progress bar: outline from (70, 240) to (170, 243), filled in white
// from x 70 by up to 100 pixels.
constexpr int kBarLeft = 70;
constexpr int kBarTop = 240;
constexpr int kBarRight = 170;
constexpr int kBarBottom = 243;
constexpr Color kBarOutline = 0x999999;
constexpr Color kBarFill = 0xFFFFFF;

}  // namespace

bool LoadScreen::Enter() {
    GameContext& game = Game();
    const String folder = GetAppDir();
    game.font.Load(folder + "DATA\\FONT.BMP", 0x000000);
    game.fontBlack.Load(folder + "DATA\\FONTBLACK.BMP", 0xFFFFFF);
    // Makes the first Update after each entry run the load step.
    loaded = 0;
    if (!logo.IsHeld()) {
        logo.SetCache(&game.bitmaps);
    }
    // Needs the cache set above; Leave gives the logo back.
    logo.Acquire(folder + "DATA\\COMPANYLOGO.BMP");
    ReadSoundSetting();
    return true;
}

void LoadScreen::ReadSoundSetting() {
    GameContext& game = Game();
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no arguments.
    game.NotePlayerFile(PlayerFileSound,
                        ::ReadSoundSetting(GetAppDir() + "Data\\Sound.dat", &game.soundEnabled));
}

bool LoadScreen::Leave() {
    logo.Release();
    return true;
}

bool LoadScreen::Update(float /*dt*/, int /*paused*/) {
    GameContext& game = Game();
    if (!loaded) {
        if (!game.spritePath.IsEmpty()) {
            game.sprites.SetCache(&game.bitmaps);
            // The load runs inside this one Update and reports through Progress. The listener is
            // taken off afterwards, so that later bitmap loads do not draw this display over
            // another screen.
            game.bitmaps.SetProgressListener(this);
            game.sprites.LoadFromFile(game.spritePath);
            game.bitmaps.SetProgressListener(nullptr);
        }
        // Set even when there is no sprite path, so the step is not tried again.
        loaded = 1;
    }
    // Tested after the load step, so however long that takes, the next screen is not requested
    // before it has run.
    if (time > kShowTime) {
        SetNextState(game.afterLoadScreen != nullptr ? game.afterLoadScreen : kScreenTitle);
    }
    return true;
}

bool LoadScreen::Render() {
    Progress(1.0f);
    return true;
}

// Presents its own frame, because Update does not return during the load and Render cannot run
// meanwhile. Without a logo the bar is still drawn.
void LoadScreen::Progress(float fraction) {
    Gf2D& display = Game().display;
    display.Clear();
    if (const Surface* picture = logo.GetSurface()) {
        display.Draw(*picture, 0, 0, 0, Color(), 0, 0.0f);
    }
    display.DrawRect(kBarLeft, kBarTop, kBarRight, kBarBottom, kBarOutline);
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): fraction is 0..1
    const int width = static_cast<int>(fraction * 100.0f + 0.5f);
    // The width is rounded to whole pixels: a fraction of 0.254 gives 25.9, cut to 25, so the fill
    // runs from x 70 to 95.
    display.FillRect(kBarLeft, kBarTop, kBarLeft + width, kBarBottom, kBarFill);
    display.Present();
}
