// The About screen's text: what the game is, how a run goes, and the three
// closing lines (year, maker, licence).
#include "context/GameTexts.h"

const char kAboutText[] =
    "Zarnoth\r\n"
    "\r\n"
    "The last outpost at the rim of the Zarnoth belt has gone quiet, and you fly the only "
    "ship that is still fit to go and look.  Wave after wave of raiders pours out of the "
    "dark between you and the station.\r\n"
    "\r\n"
    "Shoot them down and gather what they leave behind: capsules that grow your gun along "
    "three lines, energy for your hull, bombs that clear the sky, engines and spare ships.  "
    "A guardian waits at the end of every stage; only beyond it does the next one open.\r\n"
    "\r\n"
    "You may break off at any moment and carry on later from where you left, and the five "
    "best pilots keep their names on the board.\r\n"
    "\r\n"
    "Good hunting, pilot.\r\n"
    "\r\n"
    "2026\r\n"
    "the Zarnoth project\r\n"
    "Released under the MIT License";
