// ControlsScreen (kScreenControls): every game key with its keyboard keys
// or controller buttons (Left and Right, or a tap on a tab, switch between
// the two). Choosing a game key waits for the next key or button, which
// becomes its binding (Escape or a tap cancels); a key another game key
// had moves, and the screen says so. "Defaults" brings back every default
// binding. Each change is saved in the settings file at once.
#pragma once

#include "context/GameScreen.h"
#include "screens/SettingsList.h"
#include "settings/Bindings.h"
#include "util/String.h"

class ControlsScreen : public GameScreen {
public:
    // Rows: the game keys, then these two.
    static constexpr int kRowDefaults = kGameKeyCount;
    static constexpr int kRowBack = kGameKeyCount + 1;
    static constexpr int kRowCount = kGameKeyCount + 2;

    ControlsScreen() = default;

    bool Enter() override;
    bool Leave() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    // What a caught key or button does to the game key being changed.
    void TakeCaught(int kind, uint32_t code);

    SettingsList list;
    BindingKind device = BindKeyboard;  // whose bindings the rows show
    int waitingFor = -1;                // the game key waiting for a press, or -1
    String message;                     // the last change, or what to do now

private:
    void Choose(int row);
    void StoreBindings();
};
