// The About screen's text: a few words on the game and its makers.
#include "app/GameTexts.h"

const char kAboutText[] =
    "Zarnoth is a vertically scrolling shoot-'em-up for a small portrait screen.  Steer your "
    "ship through stage after stage of hostile skies, collect the capsules that destroyed "
    "enemies leave behind to grow your gun along three lines, and face the guardian that waits "
    "at the end of every stage.  Leave a game whenever you like and pick it up again later.\r\n"
    "\r\n"
    "2026\r\n"
    "the Zarnoth project\r\n"
    "Released under the MIT License";
