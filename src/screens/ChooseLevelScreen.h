// ChooseLevelScreen (kScreenChooseLevel): where a game starts. The player
// picks a stage for a new game, continues the game saved in
// "Data\Continue.dat" when there is one (or resumes a pending name entry),
// or goes back. How many stages are offered is the artwork's: the layer
// count of the open items animation.
#pragma once

#include "context/GameScreen.h"
#include "screens/Menu.h"

class ChooseLevelScreen : public GameScreen {
public:
    ChooseLevelScreen() = default;

    bool Enter() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    // The stage item `item` starts (0 continues the saved game), or -1 for
    // back. Items: 0 back; with a saved game 1 continue and k >= 2 stage
    // k - 1; without, k >= 1 stage k.
    static int StageForItem(int item, int continueAvailable);

    Menu menu;
    int continueAvailable = 0;

private:
    void StartGame(int stage);
};
