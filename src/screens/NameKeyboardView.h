// How the name entry's keyboard looks: its keys as plates in the front
// end's colours, each label in the middle of its key, the selected key lit.
// The screen and the preview of zdc draw it with this one function.
#pragma once

#include "util/Geometry.h"

class BitmapFont;
class Gf2D;

// Draws the keys of the keyboard laid out in area (NameKeyboard.h) onto
// the display's back buffer, with selection (a cell 0..94, Back or End)
// lit. Labels are drawn with font.
void DrawNameKeyboard(Gf2D& display, const BitmapFont& font, const Rect& area, int selection);
