// The on-screen keyboard of the name entry: 10 x 10 cells. Cells 0 to 94
// are the characters 32 to 126 in rows of ten; the last row holds "z" to
// "~" in columns 0 to 4, Back in columns 5 and 6 and End in columns 7 to 9
// (no cell is dead). A selection is a cell 0..94, Back or End.
#pragma once

#include "util/Geometry.h"

namespace keyboard {

constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr int kBack = 95;
constexpr int kEnd = 96;
// The tap grid's cells that are not keys of their own.
constexpr int kBackCell2 = 96;  // row 9 column 6
constexpr int kEndCell0 = 97;
constexpr int kEndCell1 = 98;
constexpr int kEndCell2 = 99;

// The selection after one key step. Up and down wrap between the top and
// bottom rows; left and right wrap within a row.
int Up(int selection);
int Down(int selection);
int Left(int selection);
int Right(int selection);

// The tap-grid cell (0..99) under a point of the keyboard rectangle, or -1
// outside the ten columns and rows. Cell sizes are the rectangle's width
// and height divided by ten, in integers.
int CellAt(const Rect& area, int x, int y);

// The character a selection 0..94 types.
inline char CharacterOf(int selection) {
    return static_cast<char>(selection + 32);
}

}  // namespace keyboard
