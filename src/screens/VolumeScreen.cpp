// The volume screen: two sliders and Back.
#include "screens/VolumeScreen.h"

#include <algorithm>

#include "context/ScreenNames.h"
#include "font/BitmapFont.h"
#include "screens/FrontAnimations.h"
#include "screens/ScreenInput.h"

namespace {

// Edits two volumes that live in the game's settings, not in the screen, so nothing has to be
// copied back on leaving. VolumeOf ties a row to its setting, and SetVolume is the path for both
// keys and taps. The list handles the choice of row, but a tap is tried on the sliders first.
// TrackRect serves both that test and the drawing.
constexpr int kTop = 80;
// Tall plates are 44 high, which leaves 12 pixels between rows; the plates start at y 80, 136 and
// 192.
constexpr int kRowHeight = 56;
constexpr Color kTrack = 0x02040C;
constexpr Color kTrackBorder = 0x2A5C8C;
constexpr Color kFill = 0x3FD8FF;
constexpr Color kFillMuted = 0x1478A8;

}  // namespace

bool VolumeScreen::Enter() {
    // Every row is visible, so the list never scrolls; the first two get tall plates with room for
    // a slider, and Back a normal one.
    list.Reset(kRowCount, RowMusic, kTop, kRowHeight, kRowCount, 2);
    list.moveSound = MenuMoveSound(Game());
    return true;
}

int* VolumeScreen::VolumeOf(int row) {
    Settings& settings = Game().settings;
    if (row == RowMusic) {
        return &settings.musicVolume;
    }
    // Null marks a row without a volume; callers use that to leave Back alone.
    return row == RowEffects ? &settings.effectsVolume : nullptr;
}

Rect VolumeScreen::TrackRect(int row) const {
    const Rect plate = list.RowRect(row);
    // The track is 9 pixels high, and 14 + 172 + 14 fills the 200-pixel plate, so both side
    // margins are equal.
    return Rect(plate.Left() + kTrackLeft, plate.Top() + 27,
                plate.Left() + kTrackLeft + kTrackWidth - 1, plate.Top() + 35);
}

void VolumeScreen::SetVolume(int row, int volume) {
    int* value = VolumeOf(row);
    if (value == nullptr) {
        return;
    }
    volume = std::clamp(volume, 0, Settings::kMaxVolume);
    // Tested after the clamp, so Right at the maximum neither writes the settings again nor plays
    // the sample.
    if (volume == *value) {
        return;
    }
    GameContext& game = Game();
    *value = volume;
    // Applied before the sample below is played, so that the sample comes after the change.
    game.ApplyVolumes();
    game.StoreSettings();
    // The music is heard as it plays; an effect plays a sample.
    if (row == RowEffects && game.soundEnabled != 0) {
        game.sounds[SoundPickup].Play(0);
    }
}

bool VolumeScreen::Update(float /*dt*/, int /*paused*/) {
    const ListInput input = TakeListInput(Game().input);
    if (input.back) {
        PlayEffect(&Game(), SoundBack);
        SetNextState(kScreenOption);
        return true;
    }
    list.Steer(input);
    // Looked up after Steer, so Left and Right act on the row just reached when both come in one
    // frame.
    if (int* value = VolumeOf(list.selection)) {
        if (input.left) {
            SetVolume(list.selection, *value - kStep);
        }
        if (input.right) {
            SetVolume(list.selection, *value + kStep);
        }
    }
    if (input.confirm && list.selection == RowBack) {
        SetNextState(kScreenOption);
    }
    if (input.tap) {
        // A tap on a slider sets its volume at once, to the nearest step.
        for (int row : {RowMusic, RowEffects}) {
            const Rect track = TrackRect(row);
            // The 8 extra pixels on each side make the thin track easier to hit, and with rows 56
            // apart the two areas do not overlap.
            if (input.tapPoint.x >= track.Left() - 8 && input.tapPoint.x <= track.Right() + 8 &&
                input.tapPoint.y >= track.Top() - 8 && input.tapPoint.y <= track.Bottom() + 8) {
                list.Select(row);
                const int offset = std::clamp(input.tapPoint.x - track.Left(), 0, kTrackWidth);
                // Adding half the width rounds to the nearest step: offset 60 gives (600 + 86) /
                // 172 = 3, a volume of 30, and the right end gives 10, or 100.
                const int steps =
                    (offset * (Settings::kMaxVolume / kStep) + kTrackWidth / 2) / kTrackWidth;
                SetVolume(row, steps * kStep);
                // Stops here so that the list does not handle the same tap again.
                return true;
            }
        }
        int row = -1;
        // Tap is true only for a row that was already chosen, so the first tap on Back marks it
        // and the second leaves.
        if (list.Tap(input.tapPoint, &row) && row == RowBack) {
            SetNextState(kScreenOption);
        }
    }
    return true;
}

bool VolumeScreen::Render() {
    GameContext& game = Game();
    list.DrawBackdrop(game, time);
    DrawOutlinedText(game, 120, 30, "Volume", true);
    static const char* const kNames[] = {"Music", "Effects"};
    for (int row = 0; row < kRowCount; ++row) {
        list.DrawRow(game, row, time);
        const Rect plate = list.RowRect(row);
        if (row == RowBack) {
            DrawOutlinedText(game, (plate.Left() + plate.Right()) / 2, plate.Top() + 1, "Back",
                             true);
            continue;
        }
        // VolumeOf is null only for Back, which has already gone on to the next turn of the loop.
        const int value = *VolumeOf(row);
        DrawOutlinedText(game, plate.Left() + 14, plate.Top() + 3, kNames[row]);
        const String number = value == 0 ? String("off") : String(value, 10);
        DrawOutlinedText(game, plate.Right() - 14 - game.font.TextWidth(number), plate.Top() + 3,
                         number);
        const Rect track = TrackRect(row);
        game.display.FillRect(track.Left(), track.Top(), track.Right(), track.Bottom(), kTrack);
        // Multiplied before dividing, as integer division would otherwise give 0 below full
        // volume; 50 fills 172 * 50 / 100 = 86 pixels.
        const int filled = kTrackWidth * value / Settings::kMaxVolume;
        // At 0 the right edge would fall left of the track, so nothing is filled.
        if (filled > 0) {
            game.display.FillRect(track.Left(), track.Top(), track.Left() + filled - 1,
                                  track.Bottom(), game.soundEnabled != 0 ? kFill : kFillMuted);
        }
        // Drawn last so that the fill does not cover the border.
        game.display.DrawRect(track.Left(), track.Top(), track.Right(), track.Bottom(),
                              kTrackBorder);
    }
    const String hint = game.soundEnabled != 0 ? "Left and Right set the volume."
                                               : "Sound is off (Options, Sound On).";
    DrawOutlinedText(game, 120, 262, hint, true);
    return true;
}
