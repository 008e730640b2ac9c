// The display screen: the window's modes with the one in use checked.
#include "screens/DisplayScreen.h"

#include <algorithm>

#include "context/ScreenNames.h"
#include "platform/Platform.h"
#include "screens/ScreenInput.h"

namespace {

// Offers the window modes and the play switches in one list, which ends with the row back to the
// options. Enter fixes how many window scales there are, and the row numbers are read against that
// afterwards. Update turns a key or a tap into one chosen row; Choose changes the settings, passes
// window changes on to the platform and stores the result. Render works out the checks afresh from
// the settings and the platform's fullscreen state.
constexpr int kTop = 64;
constexpr int kRowHeight = 26;
// Rows in view at once; the list scrolls through the others.
constexpr int kVisibleRows = 8;

// In the order of the Switch values, since the same row offset picks both the label and the
// setting.
constexpr const char* kSwitchLabels[DisplayScreen::kSwitchCount] = {
    "Screen shake", "Hit box dot",      "Score pop-ups",
    "Stage tally",  "Boss bar, weapon", "Classic scoring",
};

}  // namespace

bool DisplayScreen::Enter() {
    // Set before the list is filled, because CurrentRow relies on it. A platform answering 0 still
    // gets one scale.
    scaleCount = std::clamp(platform::LargestWindowScale(), 1, kMaxScales);
    const int rows = BackRow() + 1;
    list.Reset(rows, CurrentRow(), kTop, kRowHeight, kVisibleRows, 0);
    return true;
}

int DisplayScreen::CurrentRow() const {
    const Settings& settings = Game().settings;
    // F11 switches fullscreen behind the settings' back; what is shown counts.
    if (platform::IsFullscreen()) {
        return kRowFullscreen;
    }
    // A stored scale this screen cannot offer counts as the largest window: with scaleCount 1, a
    // stored 3 checks kRowLargest.
    if (settings.windowScale >= 1 && settings.windowScale <= scaleCount) {
        return kRowLargest + settings.windowScale;
    }
    return kRowLargest;
}

// Returns the setting itself, so Choose can flip it and Render can read it through one mapping.
bool& DisplayScreen::SwitchSetting(Switch which) const {
    Settings& settings = Game().settings;
    switch (which) {
        case SwitchShake:
            return settings.screenShake;
        case SwitchHitBox:
            return settings.hitBox;
        case SwitchPopups:
            return settings.scorePopups;
        case SwitchTally:
            return settings.stageTally;
        case SwitchHudDetails:
            return settings.hudDetails;
        // Stands for classic scoring; a new switch without its own case would change that setting
        // instead.
        default:
            return settings.classicScoring;
    }
}

void DisplayScreen::Choose(int row) {
    GameContext& game = Game();
    Settings& settings = game.settings;
    // Switch rows are tested first because the range of the window branch below takes them in too.
    if (row >= FirstSwitchRow() && row < BackRow()) {
        bool& on = SwitchSetting(static_cast<Switch>(row - FirstSwitchRow()));
        on = !on;
    } else if (row == kRowFullscreen) {
        settings.fullscreen = true;
        platform::SetFullscreen(true);
    } else if (row >= kRowLargest && row < BackRow()) {
        settings.fullscreen = false;
        // The largest window is stored as 0, a fixed scale as its own number.
        settings.windowScale = row - kRowLargest;
        platform::SetFullscreen(false);
        platform::SetWindowScale(settings.windowScale);
    } else {
        // A row outside the list, or Back, leaves without storing.
        return;
    }
    game.StoreSettings();
}

bool DisplayScreen::Update(float /*dt*/, int /*paused*/) {
    const ListInput input = TakeListInput(Game().input);
    if (input.back) {
        SetNextState(kScreenOption);
        return true;
    }
    list.Steer(input);
    int chosen = input.confirm ? list.selection : -1;
    if (input.tap) {
        int row = -1;
        if (list.Tap(input.tapPoint, &row)) {
            // A tap that chooses a row wins over a confirm in the same frame.
            chosen = row;
        }
    }
    if (chosen == BackRow()) {
        SetNextState(kScreenOption);
    } else if (chosen >= 0) {
        Choose(chosen);
    }
    return true;
}

bool DisplayScreen::Render() {
    GameContext& game = Game();
    list.DrawBackdrop(game, time);
    DrawOutlinedText(game, 120, 30, "Display and play", true);
    const int current = CurrentRow();
    for (int row = 0; row < list.count; ++row) {
        if (!list.Visible(row)) {
            continue;
        }
        list.DrawRow(game, row, time);
        const Rect plate = list.RowRect(row);
        String label;
        const bool isSwitch = row >= FirstSwitchRow() && row < BackRow();
        if (isSwitch) {
            label = kSwitchLabels[row - FirstSwitchRow()];
        } else if (row == kRowFullscreen) {
            label = "Fullscreen";
        } else if (row == kRowLargest) {
            label = "Window, largest";
        } else if (row == BackRow()) {
            label = "Back";
        } else {
            const int scale = row - kRowLargest;
            // Scale 2 reads "Window 480 x 640".
            label = "Window " + String(240 * scale, 10) + " x " + String(320 * scale, 10);
        }
        DrawOutlinedText(game, row == BackRow() ? 120 : plate.Left() + 14, plate.Top() + 1, label,
                         row == BackRow());
        // Switches are checked independently, while one window row at most is.
        const bool checked =
            isSwitch ? SwitchSetting(static_cast<Switch>(row - FirstSwitchRow())) : row == current;
        if (checked) {
            list.DrawCheck(game, row);
        }
    }
    // The last row in view, so the note follows a short list up: 10 rows from first 2 with 8
    // visible give 9.
    const int last = std::min(list.count, list.first + list.visibleRows) - 1;
    DrawOutlinedText(game, 120, list.RowRect(last).Bottom() + 12, "F11 also switches fullscreen.",
                     true);
    return true;
}
