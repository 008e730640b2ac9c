// The name entry's keyboard drawn: plates, rims and centred labels.
#include "screens/NameKeyboardView.h"

#include "font/BitmapFont.h"
#include "gfx/Gf2D.h"
#include "screens/NameKeyboard.h"

namespace {

// The keys in the front end's colours: navy plates with a steel rim, the
// selected key lit in the accent blue with a bright rim.
constexpr Color kCellFill = 0x0E1A3A;
constexpr Color kCellOutline = 0x2A5C8C;
constexpr Color kSelectedFill = 0x1C7CB8;
constexpr Color kSelectedOutline = 0xE8FCFF;

}  // namespace

void DrawNameKeyboard(Gf2D& display, const BitmapFont& font, const Rect& area, int selection) {
    const int cellWidth = (area.Right() - area.Left()) / keyboard::kColumns;
    const int cellHeight = (area.Bottom() - area.Top()) / keyboard::kRows;
    GC* target = display.backBuffer.GetGC();
    for (int i = 0; i <= keyboard::kEnd; ++i) {
        const int x = area.Left() + cellWidth * (i % keyboard::kColumns);
        const int y = area.Top() + cellHeight * (i / keyboard::kColumns);
        int left = x;
        int right = x + cellWidth + 1;
        String label;
        if (i == keyboard::kBack) {
            right = x + 2 * cellWidth + 1;
            label = "Back";
        } else if (i == keyboard::kEnd) {
            // Cell 96 sits in column 6; End covers columns 7 to 9.
            left = x + cellWidth;
            right = x + 4 * cellWidth + 1;
            label = "End";
        } else {
            label = String(keyboard::CharacterOf(i));
        }
        const int bottom = y + cellHeight + 1;
        const bool selected = i == selection;
        display.FillRect(left, y, right, bottom, selected ? kSelectedFill : kCellFill);
        display.DrawRect(left, y, right, bottom, selected ? kSelectedOutline : kCellOutline);
        // The label in the middle of its key.
        font.DrawText(target, left + (right - left - font.TextWidth(label)) / 2, y - 2, label);
    }
}
