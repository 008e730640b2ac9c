// The option screen: its menu, the sound switch with the menu music, the
// sound setting file, and the way to the other option screens.
#include "screens/OptionScreen.h"

#include "context/ScreenNames.h"
#include "screens/FrontAnimations.h"
#include "screens/ScreenInput.h"
#include "screens/SettingsList.h"
#include "sprite/SpriteAnimation.h"
#include "util/Stream.h"
#include "util/System.h"

// Stores the sound switch in a small file and runs the option menu that changes it. Enter sets up
// and opens the menu, and Update acts on a confirmed item: it applies and saves the sound choice
// or picks another screen, then starts the closing animation. The move to the screen held in next
// waits until the menu has closed. Render draws the menu and puts a check on the item that matches
// game.soundEnabled.
bool SaveSoundSetting(const String& path, int soundEnabled) {
    FileOutStream out;
    if (!out.Open(path)) {
        return false;
    }
    const bool written = WriteInt32(out, soundEnabled);
    // Close stands first so that it runs even after a failed write; the save counts only if both
    // succeed.
    return out.Close() && written;
}

PlayerFileStatus ReadSoundSetting(const String& path, int* soundEnabled) {
    *soundEnabled = 1;
    std::vector<uint8_t> bytes;
    PlayerFileStatus status = ReadPlayerFile(path, 4, &bytes);
    // A file that was read but has the wrong length is treated as damaged, so it takes the
    // set-aside path below and its status goes to the caller.
    if (status == PlayerFileStatus::Read && bytes.size() != 4) {
        status = PlayerFileStatus::Damaged;
    }
    if (status == PlayerFileStatus::Damaged) {
        return SetAsideDamaged(path);
    }
    int32_t value = 1;
    MemoryInStream in(bytes.data(), bytes.size());
    if (status == PlayerFileStatus::Read && ReadInt32(in, &value)) {
        *soundEnabled = value != 0 ? 1 : 0;
    }
    return status;
}

namespace {

// A file that could not be read is kept: the choice lasts for this run.
void SaveSound(GameContext& game, const String& path) {
    // The permission is tested first, so a file that may not be replaced is neither written nor
    // reported as a failed save.
    if (game.playerFiles.MayReplace(PlayerFileSound, path) &&
        !SaveSoundSetting(path, game.soundEnabled)) {
        game.ReportSaveFailure("the sound setting");
    }
}

}  // namespace

bool OptionScreen::Enter() {
    GameContext& game = Game();
    int selection = game.soundEnabled ? ItemSoundOn : ItemSoundOff;
    // The remembered item is used once; clearing it makes the next ordinary entry start on the
    // sound setting again.
    if (comingBackTo >= 0) {
        selection = comingBackTo;
        comingBackTo = -1;
    }
    // The 0 turns off close on confirm, so Update decides for each item when the menu closes.
    menu.Setup(selection, FrontMenuLook(game, 54), Vec2(30.0f, 500.0f), 0, AlignLeft | AlignTop);
    menu.Open();
    next = kScreenMainMenu;
    return true;
}

bool OptionScreen::Update(float dt, int /*paused*/) {
    GameContext& game = Game();
    MenuInput input = TakeMenuInput(game.input);
    // The items may be laid out side by side, but only up and down move.
    input.left = 0;
    input.right = 0;
    if (!menu.Update(dt, input)) {
        return false;
    }
    const String path = GetAppDir() + "Data\\Sound.dat";
    SoundPlayer& music = game.sounds[SoundMenu];
    if (menu.confirmed) {
        switch (menu.selection) {
            case ItemSoundOn:
                // The flag is set before SaveSound, which writes the value it finds in
                // game.soundEnabled.
                game.soundEnabled = 1;
                SaveSound(game, path);
                menu.StartClosing();
                // Restarts the music from its beginning.
                music.Stop();
                music.Play(1);
                break;
            case ItemSoundOff:
                game.soundEnabled = 0;
                SaveSound(game, path);
                music.Stop();
                menu.StartClosing();
                break;
            case ItemBack:
                menu.StartClosing();
                break;
            case ItemControls:
            case ItemVolume:
            case ItemDisplay: {
                static const char* const kScreens[] = {kScreenControls, kScreenVolume,
                                                       kScreenDisplay};
                // The table must keep the order of the Item values: ItemVolume is 4, so 4 - 3
                // picks entry 1, kScreenVolume.
                next = kScreens[menu.selection - ItemControls];
                comingBackTo = menu.selection;
                menu.StartClosing();
                break;
            }
            default:
                break;
        }
    }
    // Closing takes several updates, but confirmed is cleared by the next one, so the choice above
    // is handled once while next keeps the destination.
    if (menu.state == MenuClosed) {
        SetNextState(next);
    }
    return true;
}

bool OptionScreen::Render() {
    GameContext& game = Game();
    menu.Draw(&game.display);
    // The sound setting in use is checked on its item.
    const SpriteAnimation* check = FrontAnimation(game, kSettingsCheck);
    const SpriteLayer* item =
        menu.state == MenuOpen && menu.look.openNormal != nullptr
            ? menu.look.openNormal->GetLayer(game.soundEnabled != 0 ? ItemSoundOn : ItemSoundOff)
            : nullptr;
    Rect bounds;
    if (check != nullptr && item != nullptr && item->Bounds(menu.stateTime, &bounds)) {
        check->Draw(
            game.display,
            Vec2(static_cast<float>(bounds.Right() - 18), static_cast<float>(bounds.Top() + 6)),
            0.0f);
    }
    return true;
}
