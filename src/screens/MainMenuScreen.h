// MainMenuScreen (kScreenMainMenu): the hub of the front end. Six items lead
// to the level choice, the high scores, help, options, about and out of
// the program; the menu music starts here after start-up and after a game.
// Each visit opens on the item chosen on the visit before.
#pragma once

#include "context/GameScreen.h"
#include "screens/Menu.h"

class MainMenuScreen : public GameScreen {
public:
    // Where each item leads. kScreenExit is not a screen: it ends the program.
    static constexpr int kItemCount = 6;
    static const char* const kTargets[kItemCount];

    MainMenuScreen() = default;

    bool Enter() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    Menu menu;
};
