// The main menu: its animations, the menu music rule and where each item
// leads once the closing animation has ended.
#include "screens/MainMenuScreen.h"

#include "context/GameContext.h"
#include "context/ScreenNames.h"
#include "screens/FrontAnimations.h"
#include "screens/ScreenInput.h"
#include "util/Stream.h"
#include "util/System.h"

// Runs the main menu and turns the chosen item into the next screen. Enter builds the look and
// opens the menu, Update feeds it input until it is closed, and its selection then indexes this
// table, whose order must therefore match the menu's items. Update also counts idle time and lets
// StartDemo hand a replay to the gameplay screen. Enter does not reset lastDemo, so the demos
// carry on in turn.
const char* const MainMenuScreen::kTargets[kItemCount] = {
    kScreenChooseLevel, kScreenHighScore, kScreenHelp, kScreenOption, kScreenAbout, kScreenExit,
};

bool MainMenuScreen::Enter() {
    GameContext& game = Game();
    ClearKeysAndTouch(game.input);
    idleTime = 0.0f;
    MenuLook look;
    look.background = FrontAnimation(game, 3);
    look.openingNormal = FrontAnimation(game, 4);
    look.openingSelected = FrontAnimation(game, 5);
    look.openNormal = FrontAnimation(game, 6);
    look.openSelected = FrontAnimation(game, 7);
    // The closing pair is stored selected first.
    look.closingNormal = FrontAnimation(game, 9);
    look.closingSelected = FrontAnimation(game, 8);
    look.cursor = FrontAnimation(game, 10);
    SetMenuSounds(game, &look);
    // The menu opens on the item the player left it by (Play after a game).
    const int selection = menu.selection >= 0 && menu.selection < kItemCount ? menu.selection : 0;
    menu.Setup(selection, look, Vec2(30.0f, 500.0f), 1, AlignLeft | AlignTop);
    menu.Open();
    if (game.menuMusicPending && game.soundEnabled) {
        game.sounds[SoundMenu].Play(1);
    }
    // Cleared even with sound off, so that switching sound on later does not start music left over
    // from this visit.
    game.menuMusicPending = 0;
    return true;
}

bool MainMenuScreen::StartDemo() {
    for (int i = 1; i <= kMaxDemos; ++i) {
        // Starts after the last demo and wraps: 3 leads to 4, and 9 leads to 9 % 9 + 1 = 1. The
        // ninth try is the last demo itself, so a single file repeats.
        const int demo = (lastDemo + i - 1) % kMaxDemos + 1;
        const String path = GetAppDir() + "Data\\Demo" + String(demo, 10) + ".zrp";
        // Opened only to see whether the demo exists; its content is not checked here.
        FileInStream probe(path);
        if (probe.IsOpen()) {
            lastDemo = demo;
            Game().demoReplay = path;
            SetNextState(kScreenGameplay);
            return true;
        }
    }
    return false;
}

bool MainMenuScreen::Update(float dt, int /*paused*/) {
    GameContext& game = Game();
    idleTime = game.input.AnyPress() ? 0.0f : idleTime + dt;
    // Once the menu is closing, a choice is under way that the demo must not replace.
    if (idleTime > kDemoIdleSeconds && menu.state != MenuClosing && menu.state != MenuClosed) {
        // Reset before the search, so when no demo is found the files are probed again after
        // another idle period and not on every update.
        idleTime = 0.0f;
        if (StartDemo()) {
            return true;
        }
    }
    if (!menu.Update(dt, TakeMenuInput(game.input))) {
        return false;
    }
    if (menu.state != MenuClosed) {
        return true;
    }
    if (menu.selection >= 0 && menu.selection < kItemCount) {
        SetNextState(kTargets[menu.selection]);
    }
    return true;
}

bool MainMenuScreen::Render() {
    menu.Draw(&Game().display);
    return true;
}
