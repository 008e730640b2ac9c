// The Help screen's text: how the game is played and which key does what.
#include "context/GameTexts.h"

const char kHelpText[] =
    "The more enemies you destroy the higher scores you gain.  You need to control your ship so "
    "that you won't get shot by your enemies.  Sometimes there will be certain items to collect "
    "after the enemies are destroyed.  All items in each stage vary in its worth.  You will have "
    "to confront and defeat the Boss at the end of every stage in order to pass on to the next "
    "stage.\r\n"
    "LEFT KEY To move the ship in the left direction\r\n"
    "RIGHT KEY To move the ship in the right direction\r\n"
    "UP KEY To move the ship forward\r\n"
    "DOWN KEY To move the ship backwards\r\n"
    "ENTER Key Automatic gun shooting\r\n"
    "Stylus Controls the movement of the ship\r\n"
    "SOFT KEY 1 This key will bring out the Quit Game Menu page.  To quit the game, select\r\n"
    "SOFT KEY 2 Setting bombs\r\n"
    "SOFT KEY 3 Manual gun shooting";
