// SettingsList: the rows of the controls, volume and display screens, in
// the menus' look but with their text drawn in the game's font: a plate per
// row (the chosen one pulsing, with the cursor beside it), a check mark on
// the row that holds the setting in use, a title and lines of text. The
// list moves one row per key (no wrap-around) and scrolls to keep the
// chosen row and one more on either side in view; a tap marks a row and a
// second tap on it chooses it.
#pragma once

#include "screens/ScreenInput.h"
#include "util/Geometry.h"
#include "util/String.h"

class GameContext;
class SoundPlayer;
class SpriteAnimation;

// The front-end animations these screens draw with.
enum SettingsArt : int {
    kSettingsBackdrop = 62,
    kSettingsRow = 63,  // plates, 200 x 22, top-left at the origin
    kSettingsRowChosen = 64,
    kSettingsTallRow = 65,  // 200 x 44
    kSettingsTallRowChosen = 66,
    kSettingsTabs = 67,  // layer 0 keyboard, 1 controller, placed on the screen
    kSettingsTabsChosen = 68,
    kSettingsCheck = 69,   // 12 x 10
    kSettingsCursor = 70,  // drawn at a row's top-left corner
};

class SettingsList {
public:
    static constexpr int kLeft = 20;
    static constexpr int kWidth = 200;

    // count rows from y = top, rowHeight apart, at most visibleRows at
    // once; the first tallRows rows on tall plates (44 high), the others on
    // normal ones (22).
    void Reset(int count, int selection, int top, int rowHeight, int visibleRows, int tallRows);
    // One row up (-1) or down (+1); false at the end of the list.
    bool Step(int delta);
    // The frame's Up and Down steps.
    void Steer(const ListInput& input);
    // Chooses a row and scrolls it into view.
    void Select(int row);
    // A tap at a point: marks the row under it; true when it was marked
    // already (the second tap chooses). -1 in *row when no row is there.
    bool Tap(const Point& point, int* row);

    bool Visible(int row) const { return row >= first && row < first + visibleRows; }
    // Screen rectangle of a row's plate (for a row in view).
    Rect RowRect(int row) const;

    // Drawing. The clock runs the pulse and the cursor.
    void DrawBackdrop(GameContext& game, float time) const;
    // The plate of a visible row, chosen or not, and the cursor beside the
    // chosen one.
    void DrawRow(GameContext& game, int row, float time) const;
    void DrawCheck(GameContext& game, int row) const;

    int count = 0;
    int selection = 0;
    int first = 0;  // the top row in view
    int top = 0;
    int rowHeight = 0;
    int visibleRows = 0;
    int tallRows = 0;
    // Played on every step of Steer; not owned, null for silence.
    SoundPlayer* moveSound = nullptr;
};

// Text in the font, outlined in black as on the Help screen, with its
// top-left at (x, y); centred on x when centred is set.
void DrawOutlinedText(GameContext& game, int x, int y, const String& text, bool centred = false);
// As much of a text as fits a width: whole parts separated by ", ", and
// " +" when some were left out.
String FitText(GameContext& game, const String& text, int width);
