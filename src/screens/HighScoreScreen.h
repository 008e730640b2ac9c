// HighScoreScreen (kScreenHighScore): loads the table on entry, files the
// score of the game just played (sending the player to the name entry
// first when it qualifies and no name is known yet), shows the table as a
// scrolling outlined text with a small menu, and saves the table when left.
#pragma once

#include "screens/HighScoreTable.h"
#include "screens/TextPanelScreen.h"
#include "util/String.h"

// The table file of the classic rules' scores ("Data\Highscore.dat", the
// original one) or of the arcade rules' ("Data\HighscoreArcade.dat"); the
// same layout.
String HighScoreTablePath(bool classic);

class HighScoreScreen : public TextPanelScreen {
public:
    HighScoreScreen() = default;

    bool Enter() override;
    bool Leave() override;
    bool Update(float dt, int paused) override;

    HighScoreTable table;
    bool classic = false;  // whose table is shown: the classic rules' or the arcade rules'
};
