// The load, title, main menu, option and level screens on a game context
// of their own: what each reads and writes, the music rules and where each
// hands over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/ScreenNames.h"
#include "screens/ChooseLevelScreen.h"
#include "screens/LoadScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/OptionScreen.h"
#include "screens/TitleScreen.h"
#include "sprite/CollectionWriter.h"
#include "support/FrontFixture.h"
#include "unit/SoundTestSupport.h"

namespace {

// The front-end screens with a streamed menu music that can be watched.
class ScreenFlow : public FrontFixture {
protected:
    void SetUp() override {
        FrontFixture::SetUp();
        soundtest::WaveSpec spec;
        WriteBytes("Data/Menu.wav", soundtest::MakeWave(spec, std::vector<uint8_t>(20000, 0x80)));
        // A fatal failure in SetUp makes the framework skip the test body, so no test here runs
        // without its music loaded.
        ASSERT_TRUE(game.sounds[SoundMenu].LoadWave(GamePath("Data\\Menu.wav")));
    }
    int MusicPlaying() { return game.sounds[SoundMenu].IsPlaying(); }

    // Presses Start once the menu is open and runs until the screen asks
    // for another; moves down `downs` items first.
    std::string Choose(int downs) {
        // The first frame enters the screen and the second brings its menu to the open state,
        // where the keys below count.
        Frame();
        Frame();
        for (int i = 0; i < downs; ++i) {
            // Each step gets a frame of its own, so that one release is dealt with before the next
            // is made.
            Release(KeyDown);
            Frame();
        }
        Release(KeyStart);
        // Confirming only starts the closing of the menu. The request comes once it has closed, so
        // frames have to go on running.
        return RunUntilRequest();
    }
};

// --- load screen -----------------------------------------------------------

class CountingLoad : public LoadScreen {
public:
    // Notes the fraction and then lets the base class draw, so the screen under test still behaves
    // like the real one.
    void Progress(float fraction) override {
        fractions.push_back(fraction);
        LoadScreen::Progress(fraction);
    }
    std::vector<float> fractions;
};

TEST_F(ScreenFlow, LoadDrawsTheBarFilledToTheFraction) {
    LoadScreen* load = Add(new LoadScreen(), kScreenLoad);
    Start(kScreenLoad);
    ASSERT_TRUE(Frame(0.0f));
    // Progress draws at once, without waiting for a frame, which is what lets the bar move in the
    // middle of loading.
    load->Progress(0.5f);
    const uint16_t white = Color(0xFFFFFF).ToPixel();
    const uint16_t grey = Color(0x999999).ToPixel();
    // Half of the 100 pixels from x 70 fills the bar up to x 120, over the outline. The rest of
    // the outline stays grey, with its top at y 240 and its right edge at x 170. Nothing is drawn
    // above y 240 or below y 243.
    EXPECT_EQ(PixelAt(70, 241), white);
    EXPECT_EQ(PixelAt(120, 242), white);
    EXPECT_EQ(PixelAt(121, 241), 0) << "inside the outline, past the fill";
    EXPECT_EQ(PixelAt(150, 240), grey);
    EXPECT_EQ(PixelAt(170, 242), grey);
    EXPECT_EQ(PixelAt(171, 242), 0);
    EXPECT_EQ(PixelAt(70, 239), 0);
    EXPECT_EQ(PixelAt(70, 244), 0);
}

struct SoundFileCase {
    const char* what;
    // When false, the case runs with no Data/Sound.dat at all and bytes is not used.
    bool present;
    std::vector<uint8_t> bytes;
    int expected;
};

TEST_F(ScreenFlow, LoadReadsTheSoundSwitchAndDefaultsToOn) {
    const SoundFileCase cases[] = {
        {"no file", false, {}, 1},
        {"off", true, {0, 0, 0, 0}, 0},
        {"on", true, {1, 0, 0, 0}, 1},
        {"any nonzero value", true, {7, 0, 0, 0}, 1},
    };
    Add(new LoadScreen(), kScreenLoad);
    for (const SoundFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Native("Data/Sound.dat"));
        if (c.present) {
            WriteBytes("Data/Sound.dat", c.bytes);
        }
        // Starts as off, so the cases that expect 1 show that the screen has set it.
        game.soundEnabled = 0;
        Start(kScreenLoad);
        ASSERT_TRUE(Frame(0.0f));
        EXPECT_EQ(game.soundEnabled, c.expected);
        // This can fail only in the case without a file; in the others the test itself has written
        // one.
        EXPECT_FALSE(Exists("Data/Sound.dat") && !c.present) << "the load screen writes nothing";
    }
}

// All the loading happens inside the first frame, while the screen listens to the progress of the
// bitmaps. After that the screen only waits until its time is up.
TEST_F(ScreenFlow, LoadReadsTheCollectionWithProgressAndHandsOverAfterFourSeconds) {
    WriteSolidBmp("Data/one.bmp", 4, 4, 0x1234);
    WriteSolidBmp("Data/two.bmp", 4, 4, 0x4321);
    CollectionDesc desc;
    desc.objects.resize(1);
    desc.objects[0].name = "OBJ";
    AnimationDesc animation;
    animation.name = "a";
    animation.layers.push_back(StillLayer("l1", Picture("Data\\one.bmp"), 0, 0));
    animation.layers.push_back(StillLayer("l2", Picture("Data\\two.bmp"), 0, 0));
    desc.objects[0].animations.push_back(animation);
    ASSERT_TRUE(WriteCollectionFile(GamePath("Data\\Shooting.gan"), desc));
    game.spritePath = GamePath("Data\\Shooting.gan");

    CountingLoad* load = Add(new CountingLoad(), kScreenLoad);
    Start(kScreenLoad);
    ASSERT_TRUE(Frame(0.5f));
    EXPECT_EQ(load->loaded, 1);
    EXPECT_EQ(game.sprites.ObjectCount(), 1);
    EXPECT_EQ(game.bitmaps.GetProgressListener(), nullptr) << "the listener is cleared again";
    // The logo (missing here, but cached) is the first entry: the first
    // progress call counts it.
    ASSERT_EQ(load->fractions.size(), 3u) << "two bitmaps, then the frame's own render";
    EXPECT_FLOAT_EQ(load->fractions[0], 2.0f / 122.0f);
    EXPECT_FLOAT_EQ(load->fractions[1], 3.0f / 122.0f);
    EXPECT_FLOAT_EQ(load->fractions[2], 1.0f);

    // The frame above is the first. Time grows by 0.5 s, so the eighth frame reaches exactly 4 s,
    // which is not enough, and the ninth reaches 4.5 s. The cap keeps a screen that asks for
    // nothing from hanging the test.
    int frames = 1;
    while (Requested().empty() && frames < 100) {
        ASSERT_TRUE(Frame(0.5f));
        ++frames;
    }
    EXPECT_EQ(Requested(), kScreenTitle);
    EXPECT_EQ(frames, 9) << "the first update whose time is beyond 4 s";
    EXPECT_EQ(game.sprites.ObjectCount(), 1) << "loaded once";
}

// --- title screen ------------------------------------------------------------

// A one-layer title that lasts `seconds`.
AnimationDesc Lasting(float seconds) {
    AnimationDesc title;
    title.name = "title";
    title.layers.push_back(StillLayer("t", Picture("Data\\item.bmp"), 0, 0));
    PositionDesc end;
    // positions and positionTimes grow together, one time for each position. This last position at
    // `seconds` is what gives the otherwise still picture its length.
    title.layers[0].positions.push_back(end);
    title.layers[0].positionTimes.push_back(seconds);
    return title;
}

TEST_F(ScreenFlow, TitleSkipsOnlyOnAStartReleaseOrATouchDuringIt) {
    custom.resize(3);
    // Index 2 is the animation that the title screen plays. It has to be in place before LoadArt,
    // which makes the art from it.
    custom[2] = Lasting(6.0f);
    LoadArt();
    Add(new TitleScreen(), kScreenTitle);
    Start(kScreenTitle);
    // Down before the title started: cleared by Enter.
    game.input.held[KeyStart] = 1;
    Release(KeyStart);
    Touch(10, 10);
    // The screen is entered in this frame, not in Start, so even input that came after Start is
    // cleared.
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_EQ(Requested(), "");
    EXPECT_EQ(game.input.held[KeyStart], 0);

    // Frames of zero time keep the 6 s title from ending by itself, so a request here could only
    // come from the key.
    for (int slot : {KeyUp, KeyDown, KeyLeft, KeyRight, KeyA, KeyB, KeyC}) {
        Release(slot);
        ASSERT_TRUE(Frame(0.0f));
        EXPECT_EQ(Requested(), "") << slot;
    }
    Release(KeyStart);
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_EQ(Requested(), kScreenMainMenu);
    EXPECT_EQ(game.input.released[KeyStart], 0) << "consumed";

    // Cleared so that the touch has to make its own request; the one left by the Start key would
    // satisfy the check below.
    game.current->nextState = "";
    Touch(100, 100);
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_EQ(Requested(), kScreenMainMenu);
    EXPECT_EQ(game.input.stylusDown, 0);
}

TEST_F(ScreenFlow, TitleHandsOverOnceItsAnimationHasPlayed) {
    custom.resize(3);
    custom[2] = Lasting(6.0f);
    LoadArt();
    Add(new TitleScreen(), kScreenTitle);
    Start(kScreenTitle);
    // No frame has run yet, so twelve frames of 0.5 s make exactly 6 s. Reaching the end is enough
    // here, unlike the load screen's 4 s, which have to be exceeded.
    int frames = 0;
    while (Requested().empty() && frames < 100) {
        ASSERT_TRUE(Frame(0.5f));
        ++frames;
    }
    EXPECT_EQ(frames, 12) << "the first update at 6 s";
    EXPECT_EQ(PixelAt(5, 5), kNormal) << "the title is drawn";
}

TEST_F(ScreenFlow, TitleWithoutItsAnimationEndsAtOnce) {
    // Loads too few animations to include index 2, the title's. The screen has to move on, not
    // wait for the end of something that never plays.
    LoadArt(2);
    Add(new TitleScreen(), kScreenTitle);
    Start(kScreenTitle);
    ASSERT_TRUE(Frame(0.0f));
    EXPECT_EQ(Requested(), kScreenMainMenu);
}

// --- main menu ---------------------------------------------------------------

TEST_F(ScreenFlow, MainMenuItemsLeadToTheirScreensAfterClosing) {
    LoadArt();
    Add(new MainMenuScreen(), kScreenMainMenu);
    const char* const expected[] = {kScreenChooseLevel, kScreenHighScore, kScreenHelp,
                                    kScreenOption,      kScreenAbout,     kScreenExit};
    // Each visit opens on the item chosen before: one step down each time.
    for (int item = 0; item < 6; ++item) {
        SCOPED_TRACE(item);
        Start(kScreenMainMenu);
        // The same screen object is entered each time and its menu keeps the selection, so one
        // step down from the last choice gives the next item.
        EXPECT_EQ(Choose(item == 0 ? 0 : 1), expected[item]);
    }
    Start(kScreenMainMenu);
    EXPECT_EQ(Choose(0), kScreenExit) << "and again on the last";
}

// menuMusicPending is a request to start the music once. The level screen sets it when it stops
// the music for a game, and the main menu clears it on opening, even if the sound is off and
// nothing starts. Without it, the main menu does not start the music.
TEST_F(ScreenFlow, MainMenuStartsTheMusicOnlyWhenPendingAndSoundIsOn) {
    LoadArt();
    Add(new MainMenuScreen(), kScreenMainMenu);
    struct Case {
        int pending, sound, playing;
    } cases[] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending * 10 + c.sound);
        // Music started by the first case would otherwise still be playing in the other two.
        game.sounds[SoundMenu].Stop();
        game.menuMusicPending = c.pending;
        game.soundEnabled = c.sound;
        Start(kScreenMainMenu);
        ASSERT_TRUE(Frame(0.0f));
        EXPECT_EQ(MusicPlaying(), c.playing);
        EXPECT_EQ(game.menuMusicPending, 0) << "cleared whatever the sound switch";
    }
    Release(KeyB);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(game.input.released[KeyB], 0) << "the B key is consumed";
}

// --- option screen -----------------------------------------------------------

TEST_F(ScreenFlow, OptionsOpenOnTheCurrentSettingAndIgnoreLeftAndRight) {
    // The open items side by side, where left and right would move.
    AnimationDesc row;
    row.name = "row";
    for (int i = 0; i < 3; ++i) {
        // The items stand at x 20, 80 and 140 on one height, so each has a neighbour that a
        // sideways step could reach.
        row.layers.push_back(StillLayer("item", Picture("Data\\item.bmp"), 20.0f + 60 * i, 40));
    }
    custom.resize(58);
    custom[57] = row;
    LoadArt();
    OptionScreen* options = Add(new OptionScreen(), kScreenOption);
    for (int sound : {1, 0}) {
        game.soundEnabled = sound;
        Start(kScreenOption);
        // A fresh menu remembers no earlier round, so the selection after the next frame has to
        // come from soundEnabled: item 0 when it is on, item 1 when it is off.
        options->menu = Menu();
        ASSERT_TRUE(Frame());
        EXPECT_EQ(options->menu.selection, sound ? 0 : 1);
    }
    ASSERT_TRUE(Frame());
    ASSERT_EQ(options->menu.state, MenuOpen);
    Release(KeyRight);
    Release(KeyLeft);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(options->menu.selection, 1);
    // The releases are consumed although they do nothing, so they cannot act in a later frame.
    EXPECT_EQ(game.input.released[KeyLeft], 0);
    EXPECT_EQ(game.input.released[KeyRight], 0);
}

struct OptionCase {
    const char* what;
    int item;
    int soundBefore;
    bool playingBefore;
    int soundAfter;
    std::vector<uint8_t> file;  // empty: no file written
    int playingAfter;
};

// Items 0 and 1 turn the sound on and off, save the switch as a four-byte number and start or stop
// the music. Item 2 writes nothing and leaves both as they were. The work is done in the frame
// that sees the key, before the menu has closed.
TEST_F(ScreenFlow, OptionsSwitchAndSaveTheSoundAndTheMusicFollows) {
    const OptionCase cases[] = {
        {"sound on", 0, 0, false, 1, {1, 0, 0, 0}, 1},
        {"sound on while playing restarts", 0, 1, true, 1, {1, 0, 0, 0}, 1},
        {"sound off", 1, 1, true, 0, {0, 0, 0, 0}, 0},
        {"back", 2, 1, true, 1, {}, 1},
        {"back with sound off", 2, 0, false, 0, {}, 0},
    };
    LoadArt();
    Add(new OptionScreen(), kScreenOption);
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Whether the file exists tells if the case saved anything, so none may be left over from
        // the one before.
        std::filesystem::remove(Native("Data/Sound.dat"));
        game.sounds[SoundMenu].Stop();
        if (c.playingBefore) {
            game.sounds[SoundMenu].Play(1);
        }
        game.soundEnabled = c.soundBefore;
        Start(kScreenOption);
        Frame();
        Frame();
        auto* options = static_cast<OptionScreen*>(game.current);
        // Set only now, because entering the screen puts the selection on the current setting.
        options->menu.selection = c.item;
        Release(KeyStart);
        ASSERT_TRUE(Frame());
        EXPECT_EQ(game.soundEnabled, c.soundAfter);
        EXPECT_EQ(MusicPlaying(), c.playingAfter);
        if (c.file.empty()) {
            EXPECT_FALSE(Exists("Data/Sound.dat"));
        } else {
            EXPECT_EQ(ReadBytes("Data/Sound.dat"), c.file);
        }
        EXPECT_EQ(RunUntilRequest(), kScreenMainMenu);
    }
}

TEST_F(ScreenFlow, OptionsStillSwitchTheMusicWhenTheFileCannotBeWritten) {
    LoadArt();
    auto* options = Add(new OptionScreen(), kScreenOption);
    std::filesystem::remove_all(Native("Data/Sound.dat"));
    // A directory under the file's name makes opening it for writing fail. Only the saving is
    // lost: the switch, the music and the way back to the main menu still work.
    std::filesystem::create_directories(Native("Data/Sound.dat"));  // in the way
    game.soundEnabled = 1;
    game.sounds[SoundMenu].Play(1);
    Start(kScreenOption);
    Frame();
    Frame();
    options->menu.selection = OptionScreen::ItemSoundOff;
    Release(KeyStart);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(game.soundEnabled, 0);
    EXPECT_EQ(MusicPlaying(), 0);
    EXPECT_EQ(RunUntilRequest(), kScreenMainMenu);
}

// --- level selection ---------------------------------------------------------

struct LevelCase {
    const char* what;
    bool file;
    std::vector<uint8_t> bytes;
    int item;
    // 1 for the markers 1 and 2. The marker takes four bytes, so a file of three counts as none.
    int continueAvailable;
    const char* next;
    int stage;  // -1: unchanged
    // 1 when the choice starts a game. It is compared with menuMusicPending as well, since
    // stopping the music and asking the main menu to start it again go together.
    int musicStops;
};

// Marker 1 puts the continued game on item 1 as stage 0 and moves stage 1 to item 2. With marker
// 2, item 1 leads to the name entry instead, and the stage and the music are left alone.
TEST_F(ScreenFlow, LevelSelectionStartsTheChosenGameOrThePendingNameEntry) {
    const LevelCase cases[] = {
        {"no file, item 1: stage 1", false, {}, 1, 0, kScreenGameplay, 1, 1},
        {"no file, item 3: stage 3", false, {}, 3, 0, kScreenGameplay, 3, 1},
        {"marker 0: no continue", true, {0, 0, 0, 0}, 1, 0, kScreenGameplay, 1, 1},
        {"short file: no continue", true, {1, 0, 0}, 1, 0, kScreenGameplay, 1, 1},
        {"marker 1: continue", true, {1, 0, 0, 0, 9, 9}, 1, 1, kScreenGameplay, 0, 1},
        {"marker 1, item 2: stage 1", true, {1, 0, 0, 0}, 2, 1, kScreenGameplay, 1, 1},
        {"marker 2: the name entry", true, {2, 0, 0, 0, 0, 0, 0, 0}, 1, 1, kScreenEditName, -1, 0},
        {"back", true, {1, 0, 0, 0}, 0, 1, kScreenMainMenu, -1, 0},
    };
    LoadArt();
    auto* level = Add(new ChooseLevelScreen(), kScreenChooseLevel);
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Native("Data/Continue.dat"));
        if (c.file) {
            WriteBytes("Data/Continue.dat", c.bytes);
        }
        // None of the cases chooses stage 42, so finding it afterwards shows that the stage was
        // not written.
        game.stage = 42;
        game.menuMusicPending = 0;
        game.sounds[SoundMenu].Play(1);
        Start(kScreenChooseLevel);
        Frame();
        EXPECT_EQ(level->continueAvailable, c.continueAvailable);
        EXPECT_EQ(level->menu.selection, 1) << "every visit opens on item 1";
        Frame();
        // Set after the menu has opened, because each visit first puts the selection on item 1.
        level->menu.selection = c.item;
        Release(KeyStart);
        EXPECT_EQ(RunUntilRequest(), c.next);
        EXPECT_EQ(game.stage, c.stage < 0 ? 42 : c.stage);
        EXPECT_EQ(game.menuMusicPending, c.musicStops);
        EXPECT_EQ(MusicPlaying(), c.musicStops ? 0 : 1);
    }
}

TEST_F(ScreenFlow, LevelSelectionUsesTheItemSetThatMatchesTheContinueFile) {
    LoadArt();
    auto* level = Add(new ChooseLevelScreen(), kScreenChooseLevel);
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved);
        std::filesystem::remove(Native("Data/Continue.dat"));
        if (saved) {
            WriteBytes("Data/Continue.dat", {1, 0, 0, 0});
        }
        Start(kScreenChooseLevel);
        // Emptied so that the checks below see what this visit has filled in, not the look left by
        // the round before.
        level->menu = Menu();
        Frame();
        SpriteObj* front = game.sprites.GetObject(30);
        // Each item set is six animations in a row, 12 to 17 with a saved game and 18 to 23
        // without. An animation has the same offset in both, so the open items, at first + 2, are
        // 14 or 20.
        const int first = saved ? 12 : 18;
        EXPECT_EQ(level->menu.look.background, front->GetAnimation(11));
        EXPECT_EQ(level->menu.look.openingNormal, front->GetAnimation(first));
        EXPECT_EQ(level->menu.look.openNormal, front->GetAnimation(first + 2));
        EXPECT_EQ(level->menu.look.closingSelected, front->GetAnimation(first + 5));
        EXPECT_EQ(level->menu.look.cursor, front->GetAnimation(24));
        EXPECT_FLOAT_EQ(level->menu.startPoint.x, -100.0f) << "the cursor comes from the left";
        EXPECT_FLOAT_EQ(level->menu.startPoint.y, 140.0f);
        EXPECT_EQ(level->menu.closeOnConfirm, 1);
    }
}

// Item 0 is the way back and has no stage, hence -1. Without a saved game an item's number is its
// stage. With one, item 1 is stage 0, the continued game, and the others shift by one, so item 6
// starts stage 5.
TEST(LevelItems, ItemsMapToStagesWithAndWithoutASavedGame) {
    EXPECT_EQ(ChooseLevelScreen::StageForItem(0, 0), -1);
    EXPECT_EQ(ChooseLevelScreen::StageForItem(1, 0), 1);
    EXPECT_EQ(ChooseLevelScreen::StageForItem(5, 0), 5);
    EXPECT_EQ(ChooseLevelScreen::StageForItem(0, 1), -1);
    EXPECT_EQ(ChooseLevelScreen::StageForItem(1, 1), 0);
    EXPECT_EQ(ChooseLevelScreen::StageForItem(2, 1), 1);
    EXPECT_EQ(ChooseLevelScreen::StageForItem(6, 1), 5);
}

}  // namespace
