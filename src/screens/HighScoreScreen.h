// HighScoreScreen ("STD_HIGHSCORE"): loads the table on entry, files the
// score of the game just played (sending the player to the name entry
// first when it qualifies and no name is known yet), shows the table as a
// scrolling outlined text with a small menu, and saves the table when left.
#pragma once

#include "gfx/Surface.h"
#include "screens/HighScoreTable.h"
#include "screens/Menu.h"
#include "screens/ScrollingText.h"
#include "state/State.h"

class SpriteAnimation;

class HighScoreScreen : public State {
public:
    enum Item { ItemUp = 0, ItemDown = 1, ItemBack = 2 };

    HighScoreScreen() = default;

    bool Enter() override;
    bool Leave() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    HighScoreTable table;
    String text;
    float textX = 0.0f;
    // targetY is where the text's top should be, y where it is drawn.
    TextScroll scroll;
    Surface textSurface;
    Menu menu;
    int textWidth = 0;
    int textHeight = 0;
    SpriteAnimation* background = nullptr;  // not owned
};
