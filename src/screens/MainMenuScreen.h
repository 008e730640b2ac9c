// MainMenuScreen (kScreenMainMenu): the hub of the front end. Six items lead
// to the level choice, the high scores, help, options, about and out of
// the program; the menu music starts here after start-up and after a game.
// Each visit opens on the item chosen on the visit before. Left idle for
// kDemoIdleSeconds, it plays the attract demo: the next of the replays
// "Data\Demo1.zrp" to "Data\Demo<kMaxDemos>.zrp" that the data holds.
#pragma once

#include "context/GameScreen.h"
#include "screens/Menu.h"

class MainMenuScreen : public GameScreen {
public:
    // Where each item leads. kScreenExit is not a screen: it ends the program.
    static constexpr int kItemCount = 6;
    static const char* const kTargets[kItemCount];
    static constexpr float kDemoIdleSeconds = 20.0f;
    static constexpr int kMaxDemos = 9;

    MainMenuScreen() = default;

    bool Enter() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    Menu menu;
    // Seconds without a key, button or touch since the menu was entered.
    float idleTime = 0.0f;
    // The demo played last (1..kMaxDemos); 0 before the first.
    int lastDemo = 0;

private:
    // Hands the next demo the data holds to the gameplay screen; false when
    // it holds none.
    bool StartDemo();
};
