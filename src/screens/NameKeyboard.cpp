// Key navigation and tap cells of the name entry's keyboard.
#include "screens/NameKeyboard.h"

namespace keyboard {

namespace {

// A step that lands on row 9 past the characters: column 6 (96) means
// Back, columns 7 to 9 (97 to 99) End, as the keys are drawn.
int Settle(int s) {
    if (s > 96) {
        return kEnd;
    }
    if (s == 96) {
        return kBack;
    }
    return s;
}

}  // namespace

int Up(int selection) {
    int s = selection == kEnd ? 88 : selection - 10;
    if (selection - 10 < 0) {
        s += 100;
    }
    return Settle(s);
}

int Down(int selection) {
    int s = selection + 10;
    if (s > 105) {
        s = 9;  // from End
    } else if (s > 104) {
        s = 6;  // from Back
    } else if (s > 99) {
        s -= 100;
    }
    return Settle(s);
}

int Left(int selection) {
    if (selection % 10 != 0) {
        return selection - 1;
    }
    const int s = selection + 9;
    return s < kEnd ? s : kEnd;
}

int Right(int selection) {
    if (selection == kEnd) {
        return 90;
    }
    if (selection % 10 == 9) {
        return selection - 9;
    }
    return selection + 1;
}

int CellAt(const Rect& area, int x, int y) {
    const int cellWidth = (area.Right() - area.Left()) / kColumns;
    const int cellHeight = (area.Bottom() - area.Top()) / kRows;
    if (cellWidth <= 0 || cellHeight <= 0) {
        return -1;
    }
    if (x < area.Left() || x >= area.Left() + kColumns * cellWidth || y < area.Top() ||
        y >= area.Top() + kRows * cellHeight) {
        return -1;
    }
    return (x - area.Left()) / cellWidth + kColumns * ((y - area.Top()) / cellHeight);
}

}  // namespace keyboard
