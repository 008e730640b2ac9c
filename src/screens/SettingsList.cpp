// The rows of the option screens drawn with the font: moving, tapping,
// scrolling and drawing them.
#include "screens/SettingsList.h"

#include <algorithm>
#include <string>

#include "context/GameContext.h"
#include "font/BitmapFont.h"
#include "screens/FrontAnimations.h"
#include "sound/SoundPlayer.h"
#include "sprite/SpriteAnimation.h"

namespace {

// Keeps a list with one chosen row and a window of rows in view, and draws it. Reset has to run
// first, because it stores the sizes the other methods read. After that, Step, Steer and Tap all
// move the choice through Select, which clamps it and scrolls the window. RowRect gives the same
// rectangle to hit tests and drawing, so a tap lands on the plate the player sees. The free
// functions at the end outline a text and shorten one.
void DrawArt(GameContext& game, int animation, int x, int y, float time) {
    const SpriteAnimation* art = FrontAnimation(game, animation);
    if (art != nullptr) {
        art->Draw(game.display, Vec2(static_cast<float>(x), static_cast<float>(y)), time);
    }
}

}  // namespace

void SettingsList::Reset(int rowCount, int newSelection, int newTop, int newRowHeight,
                         int newVisibleRows, int newTallRows) {
    count = rowCount;
    top = newTop;
    rowHeight = newRowHeight;
    // At least one row, so the scroll arithmetic in Select has a window to work with.
    visibleRows = std::max(1, newVisibleRows);
    tallRows = newTallRows;
    first = 0;
    // Last, since Select reads count and visibleRows; with first back at 0 the scroll position
    // does not depend on the list's earlier use.
    Select(newSelection);
}

// A row of the list stays in view on each side of the chosen one where
// there is one, so that a tap on the last row in view brings the next one
// in: the pen walks a long list that way.
void SettingsList::Select(int row) {
    // An empty list still gets selection 0, a row that does not exist; DrawRow and DrawCheck
    // therefore test against count as well.
    selection = std::clamp(row, 0, std::max(0, count - 1));
    // Below three visible rows there is no room for a neighbour on both sides, so only the chosen
    // row is kept in view.
    const int context = visibleRows >= 3 ? 1 : 0;
    if (selection - context < first) {
        first = selection - context;
    } else if (selection + context >= first + visibleRows) {
        // With 10 rows, 5 visible and first at 0, choosing row 4 gives 4 + 1 - 5 + 1 = 1, so rows
        // 1 to 5 show.
        first = selection + context - visibleRows + 1;
    }
    // At the ends the neighbour does not exist: choosing row 9 of 10 gives 6 above, cut back to 5
    // so that no blank row appears.
    first = std::clamp(first, 0, std::max(0, count - visibleRows));
}

bool SettingsList::Step(int delta) {
    const int row = selection + delta;
    if (row < 0 || row >= count) {
        return false;
    }
    Select(row);
    return true;
}

void SettingsList::Steer(const ListInput& input) {
    const int before = selection;
    if (input.up) {
        Step(-1);
    }
    if (input.down) {
        Step(1);
    }
    // The row is compared, not Step's result, so Up and Down in one frame cancel silently in
    // mid-list, and a push against the end makes no sound.
    if (selection != before && moveSound != nullptr) {
        moveSound->Play(0);
    }
}

bool SettingsList::Tap(const Point& point, int* row) {
    *row = -1;
    for (int i = first; i < first + visibleRows && i < count; ++i) {
        const Rect r = RowRect(i);
        // All four edges count as inside, because RowRect's right and bottom are the plate's last
        // pixels.
        if (point.x >= r.Left() && point.x <= r.Right() && point.y >= r.Top() &&
            point.y <= r.Bottom()) {
            *row = i;
        }
    }
    if (*row < 0) {
        return false;
    }
    // Must be read before Select, which makes the tapped row the selection and would turn a first
    // tap into a second.
    const bool again = *row == selection;
    Select(*row);
    return again;
}

Rect SettingsList::RowRect(int row) const {
    // Measured from the first row in view, so a row's place on the screen changes with each
    // scroll.
    const int y = top + (row - first) * rowHeight;
    const int height = row < tallRows ? 44 : 22;
    return Rect(kLeft, y, kLeft + kWidth - 1, y + height - 1);
}

void SettingsList::DrawBackdrop(GameContext& game, float time) const {
    DrawArt(game, kSettingsBackdrop, 0, 0, time);
}

void SettingsList::DrawRow(GameContext& game, int row, float time) const {
    if (!Visible(row) || row >= count) {
        return;
    }
    const Rect r = RowRect(row);
    const bool chosen = row == selection;
    const bool tall = row < tallRows;
    const int art = tall ? (chosen ? kSettingsTallRowChosen : kSettingsTallRow)
                         : (chosen ? kSettingsRowChosen : kSettingsRow);
    DrawArt(game, art, r.Left(), r.Top(), time);
    if (chosen) {
        DrawArt(game, kSettingsCursor, r.Left(), r.Top(), time);
    }
}

void SettingsList::DrawCheck(GameContext& game, int row) const {
    if (!Visible(row) || row >= count) {
        return;
    }
    const Rect r = RowRect(row);
    // The fixed time of 0 keeps the mark still while the plates follow the clock.
    DrawArt(game, kSettingsCheck, r.Right() - 18, r.Top() + 6, 0.0f);
}

void DrawOutlinedText(GameContext& game, int x, int y, const String& text, bool centred) {
    if (centred) {
        x -= game.font.TextWidth(text) / 2;
    }
    GC* target = game.display.backBuffer.GetGC();
    // Eight black copies, each one pixel off, form the outline; the text itself has to come after
    // them or they would cover it.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) {
                game.fontBlack.DrawText(target, x + dx, y + dy, text);
            }
        }
    }
    game.font.DrawText(target, x, y, text);
}

String FitText(GameContext& game, const String& text, int width) {
    if (game.font.TextWidth(text) <= width) {
        return text;
    }
    const std::string all = text.CStr();
    std::string kept;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(", ", start);
        if (end == std::string::npos) {
            end = all.size();
        }
        const std::string next = all.substr(0, end);
        // Each prefix is measured with its " +", so the mark still fits once later parts are
        // dropped. "Up, W, Space" becomes "Up, W +" if the third part is too wide.
        if (game.font.TextWidth(String((next + " +").c_str())) > width) {
            break;
        }
        kept = next;
        start = end + 2;
    }
    // When even the first part is too wide, kept is empty and only " +" comes back.
    return String((kept + " +").c_str());
}
