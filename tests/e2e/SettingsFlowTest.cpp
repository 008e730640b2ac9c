// The real program with the real Data, played by a desktop player: the
// quit menu by keys, by controller and by taps; a key rebound on the
// controls screen playing in the next game and read back from the settings
// file after a restart; the volumes at 0 silencing what the sound device
// mixes while the game plays on; the display modes; and the window losing
// the focus during play and in a menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlayHarness.h"
#include "context/ScreenNames.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessAudio.h"
#include "screens/ControlsScreen.h"
#include "screens/DisplayScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/OptionScreen.h"
#include "sprite/SpriteAnimation.h"
#include "sprite/SpriteLayer.h"
#include "sprite/SpriteObj.h"

namespace playtest {
namespace {

using namespace platform;

// How a test drives the game.
enum class By { Keys, Buttons, Taps };

const char* Name(By by) {
    return by == By::Keys ? "keys" : by == By::Buttons ? "buttons" : "taps";
}

class SettingsFlow : public ::testing::TestWithParam<By> {
protected:
    void SetUp() override {
        if (session.StandIns()) {
            GTEST_SKIP() << "the built Data is incomplete";
        }
    }

    GameHarness& Game() { return session.game; }
    bool Screen(const char* name, int frames = 300) { return session.RunUntilScreen(name, frames); }
    void Settle() { session.RunFrames(90); }

    // One press of a menu key, as a keyboard or a controller gives it.
    void Press(uint32_t key, uint32_t button) {
        if (GetParam() == By::Buttons) {
            Game().PressButton(button);
        } else {
            Game().Press(key);
        }
        session.RunFrames(1);
    }
    void Up(int times = 1) {
        for (int i = 0; i < times; ++i) {
            Press(VkUp, PadUp);
        }
    }
    void Down(int times = 1) {
        for (int i = 0; i < times; ++i) {
            Press(VkDown, PadDown);
        }
    }
    void Confirm() { Press(VkReturn, PadA); }
    void TapAt(const Point& p) {
        Game().Tap(p.x, p.y);
        session.RunFrames(1);
    }
    // The centre of layer `item` of a front-end animation.
    Point ItemCentre(int animation, int item) {
        SpriteObj* front = Game().Context().sprites.GetObject(30);
        SpriteAnimation* art = front != nullptr ? front->GetAnimation(animation) : nullptr;
        SpriteLayer* layer = art != nullptr ? art->GetLayer(item) : nullptr;
        Rect r;
        EXPECT_TRUE(layer != nullptr && layer->Bounds(0.0f, &r)) << animation << " " << item;
        return Point((r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2);
    }

    // Chooses a menu item: by keys or buttons from the top of the menu
    // (`above` items are above it), by two taps where the art puts it.
    void ChooseItem(int openItems, int item, int above) {
        if (GetParam() == By::Taps) {
            const Point p = ItemCentre(openItems, item);
            TapAt(p);
            TapAt(p);
        } else {
            Up(8);
            Down(above);
            Confirm();
        }
    }

    // Boot (or restart) to the main menu.
    void ToMainMenu(bool restart = false) {
        ASSERT_TRUE(restart ? Game().Restart() : session.Boot());
        ASSERT_TRUE(Screen(kScreenTitle, 1000));
        session.RunFrames(20);
        Game().Press(VkReturn);
        ASSERT_TRUE(Screen(kScreenMainMenu));
        Settle();
    }
    // From the main menu to a new game at stage 1, steerable.
    void StartGame() {
        ChooseItem(6, 0, 0);
        ASSERT_TRUE(Screen(kScreenChooseLevel));
        Settle();
        Game().Press(VkReturn);  // the level menu opens on stage 1
        ASSERT_TRUE(Screen(kScreenGameplay));
        ASSERT_TRUE(session.PlayUntilSteering());
    }
    // From the main menu to an option screen reached from the options.
    void ToOptionScreen(int item, const char* screen) {
        ChooseItem(6, 3, 3);
        ASSERT_TRUE(Screen(kScreenOption));
        Settle();
        // On screen: sound on, sound off, controls, volume, display, back.
        ChooseItem(57, item, item - OptionScreen::ItemControls + 2);
        ASSERT_TRUE(Screen(screen));
        session.RunFrames(5);
    }
    // A row of the controls screen by two taps, after walking the list to
    // it by tapping the last row in view (which brings the next one in).
    void TapControlsRow(ControlsScreen& screen, int row) {
        auto centre = [&](int r) {
            const Rect rect = screen.list.RowRect(r);
            return Point((rect.Left() + rect.Right()) / 2, (rect.Top() + rect.Bottom()) / 2);
        };
        for (int i = 0; i < 30 && !screen.list.Visible(row); ++i) {
            TapAt(centre(screen.list.first + screen.list.visibleRows - 1));
        }
        if (screen.list.selection != row) {
            TapAt(centre(row));  // marks it; the list may move
        }
        ASSERT_EQ(screen.list.selection, row);
        TapAt(centre(row));
    }

    PlaySession session;
};

INSTANTIATE_TEST_SUITE_P(EveryWay, SettingsFlow, ::testing::Values(By::Keys, By::Buttons, By::Taps),
                         [](const ::testing::TestParamInfo<By>& param) {
                             return std::string(Name(param.param));
                         });

// Resume is chosen when the menu opens; Down then Enter (or A, or a tap on
// Quit Game) quits to the main menu. Start takes the menu's choice there,
// so automatic fire stays as it was.
TEST_P(SettingsFlow, TheQuitMenuResumesAndQuits) {
    ToMainMenu();
    StartGame();
    GameplayState& play = session.Gameplay();
    Game().Press(kVkStart);  // automatic fire on
    session.RunFrames(2);
    ASSERT_EQ(session.Player().firing, 1);

    auto openMenu = [&] {
        if (GetParam() == By::Buttons) {
            Game().PressButton(PadStart);
        } else {
            Game().Press(kVkQuitMenu);
        }
        session.RunFrames(2);
        ASSERT_EQ(play.paused, 1);
        EXPECT_EQ(play.quitChoice, kQuitItemResume);
    };
    const SpriteObj* banners = Game().Context().sprites.GetObject(kBannerSprite);
    auto tapItem = [&](int layer) {
        Rect r;
        ASSERT_TRUE(banners->GetAnimation(6)->GetLayer(layer)->Bounds(0.0f, &r));
        TapAt(Point((r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2));
    };

    openMenu();
    if (GetParam() == By::Taps) {
        tapItem(kQuitItemResume);
    } else {
        Confirm();
    }
    session.RunFrames(2);
    EXPECT_EQ(play.paused, 0) << "resumed";
    EXPECT_EQ(session.Player().firing, 1) << "automatic fire is as it was";

    openMenu();
    if (GetParam() == By::Taps) {
        tapItem(kQuitItemQuit);
    } else {
        Down();
        EXPECT_EQ(play.quitChoice, kQuitItemQuit);
        Confirm();
    }
    ASSERT_TRUE(Screen(kScreenMainMenu, 10));
    EXPECT_TRUE(Game().FileExists(GameHarness::Player("Continue.dat")))
        << "the game can be continued";
}

// Fire rebound on the controls screen (to Space, or to the Y button by
// controller) plays in the next game, and the settings file brings it back
// after a restart.
TEST_P(SettingsFlow, AReboundKeyPlaysAndSurvivesARestart) {
    ToMainMenu();
    ToOptionScreen(OptionScreen::ItemControls, kScreenControls);
    auto& controls = *static_cast<ControlsScreen*>(Game().Context().current);
    if (GetParam() == By::Taps) {
        TapControlsRow(controls, GameKeyFire);
    } else {
        Down(GameKeyFire);
        Confirm();
    }
    ASSERT_EQ(controls.waitingFor, GameKeyFire);
    const bool byButton = GetParam() == By::Buttons;
    if (byButton) {
        Game().PressButton(PadY);
    } else {
        Game().Press(VkSpace);
    }
    session.RunFrames(1);
    EXPECT_EQ(controls.waitingFor, -1);
    const BindingKind kind = byButton ? BindController : BindKeyboard;
    const uint32_t code = byButton ? uint32_t{PadY} : uint32_t{VkSpace};
    const std::string line = byButton ? "fire = y\n" : "fire = Space\n";
    EXPECT_EQ(Game().Context().settings.bindings.List(GameKeyFire, kind).codes[0], code);
    const std::vector<uint8_t> bytes = Game().ReadFile(GameHarness::Player("settings.ini"));
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(line), std::string::npos)
        << "saved at once";
    if (GetParam() == By::Taps) {
        TapControlsRow(controls, ControlsScreen::kRowBack);
    } else {
        Press(VkEscape, PadB);
    }
    ASSERT_TRUE(Screen(kScreenOption));
    Settle();
    ChooseItem(57, OptionScreen::ItemBack, 5);
    ASSERT_TRUE(Screen(kScreenMainMenu));
    Settle();

    // A key, or a button when the test binds buttons, goes down or up.
    auto hold = [&](bool down, uint32_t key, uint32_t button) {
        if (byButton) {
            down ? Game().ButtonDown(button) : Game().ButtonUp(button);
        } else {
            down ? Game().KeyDown(key) : Game().KeyUp(key);
        }
    };
    auto fireHeldFires = [&] {
        StartGame();
        Ship& ship = session.Player();
        ASSERT_EQ(ship.firing, 0);
        hold(true, VkSpace, PadY);
        session.RunFrames(10);
        EXPECT_EQ(ship.firing, 1) << "the new key fires while held";
        EXPECT_GT(session.PlayerShots(), 0);
        hold(false, VkSpace, PadY);
        session.RunFrames(2);
        EXPECT_EQ(ship.firing, 0);
        hold(true, VkZ, PadX);
        session.RunFrames(5);
        EXPECT_EQ(ship.firing, 0) << "the old binding is gone";
    };
    fireHeldFires();

    Game().Finish();
    ToMainMenu(true);
    EXPECT_EQ(Game().Context().settings.bindings.List(GameKeyFire, kind).codes[0], code)
        << "read back from the settings file";
    fireHeldFires();
}

// With both volumes at 0, set on the volume screen, every sound the game
// plays reaches the device as silence, and the game plays on.
TEST_P(SettingsFlow, VolumesAtZeroAreSilentWhileTheGamePlaysOn) {
    ToMainMenu();
    ToOptionScreen(OptionScreen::ItemVolume, kScreenVolume);
    GameContext& context = Game().Context();
    if (GetParam() == By::Taps) {
        // The left end of each slider.
        for (int row : {0, 1}) {
            TapAt(Point(20 + 14, 80 + row * 56 + 31));
        }
    } else {
        for (int i = 0; i < 10; ++i) {
            Press(VkLeft, PadLeft);
        }
        Down();
        for (int i = 0; i < 11; ++i) {
            Press(VkLeft, PadLeft);
        }
    }
    EXPECT_EQ(context.settings.musicVolume, 0);
    EXPECT_EQ(context.settings.effectsVolume, 0);
    EXPECT_EQ(context.sounds[SoundMenu].Volume(), 0.0f) << "applied at once";
    Press(VkEscape, PadB);
    ASSERT_TRUE(Screen(kScreenOption));
    Settle();
    ChooseItem(57, OptionScreen::ItemBack, 5);
    ASSERT_TRUE(Screen(kScreenMainMenu));
    Settle();

    StartGame();
    headless::AudioClearRecord();
    Game().Press(kVkStart);  // automatic fire: explosions, pickups, music
    ASSERT_TRUE(session.RunUntil([&] { return session.TheWorld().score > 0; }, kMinute));
    session.RunFrames(300);
    EXPECT_EQ(context.sounds[SoundStage].IsPlaying(), 1) << "the music plays on";
    uint64_t played = 0;
    for (WaveOut out : headless::AudioOutputs()) {
        const WaveFormat format = headless::AudioFormat(out);
        const std::vector<uint8_t> bytes = headless::AudioPlayed(out);
        played += bytes.size();
        for (size_t i = 0; i < bytes.size(); ++i) {
            const uint8_t silence = format.bitsPerSample == 8 ? 128 : 0;
            ASSERT_EQ(bytes[i], silence) << "byte " << i << " of an output";
        }
    }
    EXPECT_GT(played, 0u) << "the device was fed";
}

// Fullscreen and the window scale apply at once and again at the next
// start.
TEST_P(SettingsFlow, TheDisplayModeAppliesAndComesBack) {
    ToMainMenu();
    ToOptionScreen(OptionScreen::ItemDisplay, kScreenDisplay);
    // Rows: fullscreen, largest window, 1x, 2x, 3x, back.
    auto choose = [&](int row) {
        if (GetParam() == By::Taps) {
            const Point p(120, 64 + row * 26 + 11);
            TapAt(p);
            TapAt(p);
        } else {
            Up(8);
            Down(row);
            Confirm();
        }
    };
    choose(3);
    EXPECT_FALSE(headless::FullscreenOn());
    EXPECT_EQ(headless::WindowScale(), 2);
    choose(0);
    EXPECT_TRUE(headless::FullscreenOn());
    Game().Finish();
    ToMainMenu(true);
    EXPECT_TRUE(headless::FullscreenOn()) << "from the settings file";
    EXPECT_EQ(headless::WindowScale(), 2);
}

// The play's switches follow the window scales: each choice turns its
// switch over, is checked while on, and comes back at the next start.
TEST_P(SettingsFlow, ThePlaySwitchesTurnOverAndComeBack) {
    ToMainMenu();
    ToOptionScreen(OptionScreen::ItemDisplay, kScreenDisplay);
    auto* display = static_cast<DisplayScreen*>(Game().Context().current);
    const int classicRow = display->FirstSwitchRow() + DisplayScreen::SwitchClassicScoring;
    const int shakeRow = display->FirstSwitchRow() + DisplayScreen::SwitchShake;
    ASSERT_FALSE(Game().Context().settings.classicScoring);
    for (int row : {classicRow, shakeRow}) {
        if (GetParam() == By::Taps) {
            // Scrolled to the row above (as the pen walks a long list), so
            // the row is in view and not yet marked.
            display->list.Select(row - 1);
            Game().RunFrames(2);
            // A tap marks the row (the list may scroll to show the next);
            // one more where it is now chooses it.
            TapAt(Point(120, display->list.RowRect(row).Top() + 11));
            TapAt(Point(120, display->list.RowRect(row).Top() + 11));
        } else {
            Up(16);
            Down(row);
            Confirm();
        }
    }
    EXPECT_TRUE(Game().Context().settings.classicScoring);
    EXPECT_FALSE(Game().Context().settings.screenShake);
    Game().Finish();
    ToMainMenu(true);
    EXPECT_TRUE(Game().Context().settings.classicScoring) << "from the settings file";
    EXPECT_FALSE(Game().Context().settings.screenShake);
    EXPECT_TRUE(Game().Context().settings.hitBox);
}

// What the game cannot use in its settings file costs one log line per
// line, and the rest of the file still counts.
TEST(SettingsFileAtStart, EachBadLineIsLoggedOnceAndTheRestApplies) {
    GameHarness game;
    ASSERT_TRUE(game.WriteFile(GameHarness::Player("settings.ini"), [] {
        const std::string text =
            "[sound]\nmusic_volume = 150\neffects_volume = 40\n"
            "[keyboard]\nfire = Space, Warp\njump = J\n\x01\x02\n";
        return std::vector<uint8_t>(text.begin(), text.end());
    }()));
    ASSERT_TRUE(game.Boot());
    const Settings& settings = game.Context().settings;
    EXPECT_EQ(settings.musicVolume, 80);
    EXPECT_EQ(settings.effectsVolume, 40);
    EXPECT_EQ(settings.bindings.List(GameKeyFire, BindKeyboard).codes[0],
              static_cast<uint32_t>(VkSpace));
    std::vector<std::string> settingsLines;
    for (const std::string& line : game.LogMessages()) {
        if (line.rfind("Settings", 0) == 0) {
            settingsLines.push_back(line);
        }
    }
    ASSERT_EQ(settingsLines.size(), 4u);
    EXPECT_NE(settingsLines[0].find("line 2:"), std::string::npos) << settingsLines[0];
    EXPECT_NE(settingsLines[1].find("Warp"), std::string::npos) << settingsLines[1];
    EXPECT_NE(settingsLines[2].find("jump"), std::string::npos) << settingsLines[2];
    EXPECT_NE(settingsLines[3].find("not text"), std::string::npos) << settingsLines[3];
    EXPECT_NE(settingsLines[0].find("settings.ini"), std::string::npos) << "names the file";
}

// Losing the focus during play pauses the game under its quit menu, drawn
// at once, and silences the music until the focus returns.
TEST(SettingsFocus, LosingTheFocusDuringPlayOpensTheQuitMenu) {
    PlaySession session;
    if (session.StandIns()) {
        GTEST_SKIP() << "the built Data is incomplete";
    }
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGame());
    ASSERT_TRUE(session.PlayUntilSteering());
    GameplayState& play = session.Gameplay();
    GameContext& context = session.game.Context();
    const int frames = session.game.FramesPresented();
    session.game.Focus(false);
    EXPECT_EQ(play.paused, 1);
    EXPECT_EQ(play.quitChoice, kQuitItemResume);
    EXPECT_EQ(session.game.FramesPresented(), frames + 1) << "the quit menu is shown";
    EXPECT_EQ(context.sounds[SoundMenu].Volume(), 0.0f);
    EXPECT_EQ(context.sounds[SoundStage].Volume(), 0.0f);
    EXPECT_EQ(context.sounds[SoundStage].IsPlaying(), 0);
    session.game.Focus(true);
    session.RunFrames(5);
    EXPECT_EQ(play.paused, 1) << "still paused until the player resumes";
    EXPECT_FLOAT_EQ(context.sounds[SoundStage].Volume(), 0.8f);
    session.game.Press(kVkStart);
    session.RunFrames(2);
    EXPECT_EQ(play.paused, 0);
}

// A key or button held while the window lost the focus is let go without
// counting as a press: it does not choose the menu item when it comes up.
TEST(SettingsFocus, AKeyHeldThroughAFocusLossDoesNotConfirm) {
    PlaySession session;
    if (session.StandIns()) {
        GTEST_SKIP() << "the built Data is incomplete";
    }
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.RunUntilScreen(kScreenTitle, 1000));
    session.RunFrames(20);
    session.game.Press(VkReturn);
    ASSERT_TRUE(session.RunUntilScreen(kScreenMainMenu));
    session.RunFrames(90);
    auto& menu = static_cast<MainMenuScreen*>(session.game.Context().current)->menu;
    ASSERT_EQ(menu.state, MenuOpen);
    for (bool button : {false, true}) {
        SCOPED_TRACE(button ? "button" : "key");
        if (button) {
            session.game.ButtonDown(PadA);
        } else {
            session.game.KeyDown(VkReturn);
        }
        session.RunFrames(2);
        session.game.Focus(false);
        session.game.Focus(true);
        if (button) {
            session.game.ButtonUp(PadA);
        } else {
            session.game.KeyUp(VkReturn);
        }
        session.RunFrames(30);
        EXPECT_EQ(session.game.CurrentStateName(), kScreenMainMenu);
        EXPECT_EQ(menu.state, MenuOpen) << "nothing was chosen";
    }
    session.game.Press(VkReturn);  // a fresh press still chooses
    EXPECT_TRUE(session.RunUntilScreen(kScreenChooseLevel, 60));
}

}  // namespace
}  // namespace playtest
