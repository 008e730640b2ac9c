// The level screen: the continue check, the two item sets, and starting a
// game or the pending name entry once the menu has closed.
#include "screens/ChooseLevelScreen.h"

#include "context/ScreenNames.h"
#include "screens/ContinueMarker.h"
#include "screens/FrontAnimations.h"
#include "screens/ScreenInput.h"
#include "util/System.h"

namespace {

String ContinuePath() {
    return GetAppDir() + "Data\\Continue.dat";
}

}  // namespace

int ChooseLevelScreen::StageForItem(int item, int continueAvailable) {
    if (item <= 0) {
        return -1;
    }
    return continueAvailable ? item - 1 : item;
}

bool ChooseLevelScreen::Enter() {
    GameContext& game = Game();
    ClearKeysAndTouch(game.input);
    int32_t marker = 0;
    continueAvailable = ReadContinueMarker(ContinuePath(), &marker) && marker != 0 ? 1 : 0;
    // The item artwork differs with and without a continue item.
    const int items = continueAvailable ? 12 : 18;
    MenuLook look;
    look.background = FrontAnimation(game, 11);
    look.openingNormal = FrontAnimation(game, items);
    look.openingSelected = FrontAnimation(game, items + 1);
    look.openNormal = FrontAnimation(game, items + 2);
    look.openSelected = FrontAnimation(game, items + 3);
    look.closingNormal = FrontAnimation(game, items + 4);
    look.closingSelected = FrontAnimation(game, items + 5);
    look.cursor = FrontAnimation(game, 24);
    SetMenuSounds(game, &look);
    // Starts left of the screen.
    menu.Setup(1, look, Vec2(-100.0f, 140.0f), 1, AlignLeft | AlignTop);
    menu.Open();
    return true;
}

bool ChooseLevelScreen::Update(float dt, int /*paused*/) {
    GameContext& game = Game();
    if (!menu.Update(dt, TakeMenuInput(game.input))) {
        return false;
    }
    if (menu.state != MenuClosed || menu.selection < 0) {
        return true;
    }
    const int selection = menu.selection;
    if (selection == 0) {
        SetNextState(kScreenMainMenu);
        return true;
    }
    if (selection == 1 && continueAvailable) {
        // Checked again: the file may have changed since Enter.
        int32_t marker = 0;
        if (ReadContinueMarker(ContinuePath(), &marker) && marker == ContinueNameEntry) {
            SetNextState(kScreenEditName);
            return true;
        }
    }
    StartGame(StageForItem(selection, continueAvailable));
    return true;
}

void ChooseLevelScreen::StartGame(int stage) {
    GameContext& game = Game();
    game.sounds[SoundMenu].Stop();
    SetNextState(kScreenGameplay);
    game.menuMusicPending = 1;
    game.stage = stage;
}

bool ChooseLevelScreen::Render() {
    menu.Draw(&Game().display);
    return true;
}
