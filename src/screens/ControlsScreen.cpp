// The controls screen: the bindings by device, catching a new key or
// button, moving one that was taken, and the defaults.
#include "screens/ControlsScreen.h"

#include <string>

#include "context/GameTexts.h"
#include "context/ScreenNames.h"
#include "font/BitmapFont.h"
#include "platform/Platform.h"
#include "screens/FrontAnimations.h"
#include "screens/ScreenInput.h"
#include "sprite/SpriteAnimation.h"

namespace {

// Works in two modes, told apart by waitingFor. While it is -1, Update steers the list, switches
// the device and lets Choose act on a row. Choosing a game key sets waitingFor and asks the input
// state to catch the next press; Update then looks for that press or a cancelling tap. TakeCaught
// ends the wait, changes the bindings and has them stored. Render draws from the same fields, and
// a row below kGameKeyCount is itself the game key's number.
constexpr int kTop = 56;
constexpr int kRowHeight = 23;
// Nine rows of 23 from 56 end at 263, just above the text panel at 266.
constexpr int kVisibleRows = 9;
constexpr int kBindingsX = 108;  // where a row's bindings start
constexpr int kPanelY = 266;
// Drawn from x 6, the text ends at 234, which leaves the same margin of 6 on a screen 240 wide.
constexpr int kPanelWidth = 228;

// What the chosen row is for, when nothing has just happened.
String RowHint(int row) {
    // The two extra rows are answered first, as InfoOf is asked about game keys.
    if (row == ControlsScreen::kRowDefaults) {
        return "Brings back every default key and button.";
    }
    if (row == ControlsScreen::kRowBack) {
        return "Back to the options. Left and Right switch the device.";
    }
    return String(InfoOf(row).what) + " Choose it to change it.";
}

// Joins the labels with commas, so labels Z and X give "Z, X"; a game key with no binding of this
// kind shows "-".
String Listed(const Bindings& bindings, int gameKey, BindingKind kind) {
    const BindingList& list = bindings.List(gameKey, kind);
    if (list.count == 0) {
        return "-";
    }
    String text;
    for (int i = 0; i < list.count; ++i) {
        if (i > 0) {
            text.Append(", ");
        }
        text.Append(BindingLabel(kind, list.codes[i]));
    }
    return text;
}

}  // namespace

bool ControlsScreen::Enter() {
    list.Reset(kRowCount, 0, kTop, kRowHeight, kVisibleRows, 0);
    list.moveSound = MenuMoveSound(Game());
    device = BindKeyboard;
    waitingFor = -1;
    message = "";
    return true;
}

bool ControlsScreen::Leave() {
    // Leaving in the middle of a wait drops the request as well, or it would outlast the screen
    // that made it.
    Game().input.catchNext = 0;
    waitingFor = -1;
    return true;
}

void ControlsScreen::StoreBindings() {
    GameContext& game = Game();
    // The help text is made from the bindings, so it has to be rebuilt whenever they change.
    game.helpText = HelpTextFor(game.settings.bindings);
    game.StoreSettings();
}

void ControlsScreen::Choose(int row) {
    if (row == kRowBack) {
        SetNextState(kScreenOption);
    } else if (row == kRowDefaults) {
        Game().settings.bindings = Bindings::Defaults();
        StoreBindings();
        message = "Every key and button is back to its default.";
    } else if (row >= 0 && row < kGameKeyCount) {
        // The wait has two halves, the game key here and the request to the input state;
        // cancelling has to undo both.
        waitingFor = row;
        Game().input.catchNext = 1;
        message = "Press a key or button for " + String(InfoOf(row).label) + ". Escape cancels.";
    }
}

void ControlsScreen::TakeCaught(int kind, uint32_t code) {
    const int gameKey = waitingFor;
    // Cleared before the checks, so a refused key ends the wait just as a bound one does.
    waitingFor = -1;
    if (gameKey < 0) {
        return;
    }
    // The kind is tested too, because a controller button's code may equal Escape's number.
    if (kind == CaughtKey && code == platform::VkEscape) {
        message = "Not changed.";
        return;
    }
    const BindingKind bound = kind == CaughtKey ? BindKeyboard : BindController;
    // Bindings are kept by key name, so a key without one is refused before anything changes.
    if (bound == BindKeyboard && platform::KeyName(code).empty()) {
        message = "That key has no name the settings could keep; try another.";
        return;
    }
    Bindings& bindings = Game().settings.bindings;
    // Bind gives back the game key that lost this code, or a negative number when none did.
    const int loser = bindings.Bind(gameKey, bound, code);
    // Shows the device just used, so a button pressed while the keyboard's rows are up is seen in
    // its row.
    device = bound;
    message = String(InfoOf(gameKey).label) + ": " + BindingLabel(bound, code) + ".";
    if (loser >= 0) {
        // Listed runs after Bind and so names what the loser has left, "-" if this was its last.
        message = message + " Taken from " + InfoOf(loser).label + ", which now has " +
                  Listed(bindings, loser, bound) + ".";
    }
    StoreBindings();
}

bool ControlsScreen::Update(float /*dt*/, int /*paused*/) {
    InputState& in = Game().input;
    // The list gets no input during a wait, so a press meant as a binding does not also steer it.
    if (waitingFor >= 0) {
        if (in.caughtKind != CaughtNothing) {
            const int kind = in.caughtKind;
            // Marks the press as used; left set, it would answer the next wait at once.
            in.caughtKind = CaughtNothing;
            TakeCaught(kind, in.caughtCode);
        } else if (in.stylusDown != 0) {
            // The tap is used up here, so it does not choose a row once the wait is over.
            in.stylusDown = 0;
            in.catchNext = 0;
            waitingFor = -1;
            message = "Not changed.";
        }
        return true;
    }
    const ListInput input = TakeListInput(in);
    if (input.back) {
        PlayEffect(&Game(), SoundBack);
        SetNextState(kScreenOption);
        return true;
    }
    const int before = list.selection;
    if (input.left || input.right) {
        // With two devices, Left and Right both mean the other one.
        device = device == BindKeyboard ? BindController : BindKeyboard;
    }
    list.Steer(input);
    if (list.selection != before) {
        message = "";  // the panel tells about the new row
    }
    if (input.confirm) {
        Choose(list.selection);
        return true;
    }
    if (input.tap) {
        const SpriteAnimation* tabs = FrontAnimation(Game(), kSettingsTabs);
        const Vec2 point(static_cast<float>(input.tapPoint.x),
                         static_cast<float>(input.tapPoint.y));
        // Layer numbers of the tab artwork double as BindingKind values; without the artwork no
        // tab is hit.
        const int tab = tabs != nullptr ? tabs->HitTest(point, Vec2(0.0f, 0.0f), 0.0f, 0) : -1;
        if (tab == BindKeyboard || tab == BindController) {
            device = static_cast<BindingKind>(tab);
            return true;
        }
        int row = -1;
        if (list.Tap(input.tapPoint, &row)) {
            Choose(row);
        } else if (list.selection != before) {
            // A tap can move the selection without choosing, and the old message would then hide
            // the new row's hint.
            message = "";
        }
    }
    return true;
}

bool ControlsScreen::Render() {
    GameContext& game = Game();
    list.DrawBackdrop(game, time);
    DrawOutlinedText(game, 120, 4, "Controls", true);
    // The tabs: the device shown in the chosen look.
    const SpriteAnimation* tabs = FrontAnimation(game, kSettingsTabs);
    const SpriteAnimation* chosenTabs = FrontAnimation(game, kSettingsTabsChosen);
    for (int tab = 0; tab < kBindingKindCount; ++tab) {
        const SpriteAnimation* art = tab == device ? chosenTabs : tabs;
        const SpriteLayer* layer = art != nullptr ? art->GetLayer(tab) : nullptr;
        if (layer != nullptr) {
            layer->Draw(game.display, Vec2(0.0f, 0.0f), 0.0f);
        }
    }
    const Bindings& bindings = game.settings.bindings;
    for (int row = list.first; row < list.first + list.visibleRows && row < list.count; ++row) {
        list.DrawRow(game, row, time);
        const Rect plate = list.RowRect(row);
        if (row == kRowDefaults || row == kRowBack) {
            DrawOutlinedText(game, 120, plate.Top() + 1, row == kRowBack ? "Back" : "Defaults",
                             true);
            // Compares the whole set, so the check goes as soon as one binding differs.
            if (row == kRowDefaults && bindings == Bindings::Defaults()) {
                list.DrawCheck(game, row);  // what is in use is the defaults
            }
            continue;
        }
        DrawOutlinedText(game, plate.Left() + 10, plate.Top() + 1, InfoOf(row).label);
        // The width runs from the bindings' column to 6 short of the plate's edge: a plate ending
        // at 234 leaves 120.
        const String shown = row == waitingFor ? String("press...")
                                               : FitText(game, Listed(bindings, row, device),
                                                         plate.Right() - 6 - kBindingsX);
        DrawOutlinedText(game, kBindingsX, plate.Top() + 1, shown);
    }
    // What happened last, or what the row is for, in at most two lines.
    const String lines =
        game.font.Wrap(message.IsEmpty() ? RowHint(list.selection) : message, kPanelWidth);
    DrawOutlinedText(game, 6, kPanelY, lines);
    return true;
}
