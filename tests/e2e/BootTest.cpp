// The real program booted on the headless machine with test screens: the
// start-up order, frames and their timing, input reaching the screens, the
// window's visibility and activation, and the ways the program ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "context/InputState.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "support/GameHarness.h"
#include "support/RecordingState.h"

namespace {

// Boots the program with one recording screen as the start screen.
class Boot : public ::testing::Test {
protected:
    void BootWith(RecordingState::Script script = {}) {
        ASSERT_TRUE(game.Boot([&](GameContext& context) {
            ASSERT_TRUE(context.AddState(new RecordingState("TEST_PROBE", probe, script)));
            ASSERT_TRUE(context.SetStartState("TEST_PROBE"));
        }));
    }

    // Members are destroyed in reverse order, so the record outlives the harness whose screen
    // reports into it.
    StateRecord record;
    StateRecord* probe = &record;
    GameHarness game;
};

TEST_F(Boot, FirstUpdateHasNoTimeAndEntersTheStartScreenBeforeTheWindowShows) {
    BootWith();
    EXPECT_EQ(probe->enters, 1);
    EXPECT_FALSE(probe->shownAtEnter);
    // Booting already runs one update, with a time step of zero and no render. The counts in the
    // tests below therefore start from one update and no renders.
    EXPECT_EQ(probe->updateDts, std::vector<float>{0.0f});
    EXPECT_EQ(probe->renders, 0);
    EXPECT_TRUE(platform::headless::WindowShown());
    EXPECT_EQ(game.CurrentStateName(), "TEST_PROBE");

    // Three frames on top of the start update make four time steps: 0, 0, 0.02 and 0.02. The 20 ms
    // step shows from the second frame on.
    EXPECT_EQ(game.RunFrames(3, 20), 3);
    ASSERT_EQ(probe->updateDts.size(), 4u);
    EXPECT_EQ(probe->updateDts[1], 0.0f) << "the first frame measures from the first idle pass";
    EXPECT_FLOAT_EQ(probe->updateDts[2], 0.02f);
    EXPECT_FLOAT_EQ(probe->updateDts[3], 0.02f);
    EXPECT_EQ(probe->renders, 3);
    EXPECT_EQ(probe->enters, 1);
    EXPECT_TRUE(game.Running());
}

TEST_F(Boot, KeysAndStylusReachTheInputFlagsBeforeTheNextFrame) {
    BootWith();
    game.RunFrames(1);
    game.KeyDown(platform::VkUp);
    // Press sends the key down and up again before a frame runs, so the update sees it as released
    // and no longer held, unlike the up key, which stays down.
    game.Press(platform::VkReturn);
    game.Press(platform::VkF8);
    game.StylusDown(201, 303);
    game.RunFrames(1);
    const InputState& seen = probe->inputAtUpdate;
    EXPECT_EQ(seen.held[KeyUp], 1);
    EXPECT_EQ(seen.released[KeyUp], 0);
    EXPECT_EQ(seen.held[KeyStart], 0);
    EXPECT_EQ(seen.released[KeyStart], 1);
    EXPECT_EQ(seen.released[KeyF8], 1);
    EXPECT_EQ(seen.stylusDown, 1);
    EXPECT_EQ(seen.stylusDownPos.x, 201);
    EXPECT_EQ(seen.stylusDownPos.y, 303);

    game.KeyUp(platform::VkUp);
    game.RunFrames(1);
    EXPECT_EQ(game.Context().input.held[KeyUp], 0);
    EXPECT_EQ(game.Context().input.released[KeyUp], 1);
}

// Doubling halves the screen's resolution, so window points are divided by two and rounded down:
// 201 becomes 100 and 303 becomes 151. The odd numbers are there to show the rounding.
TEST(BootPixelDoubling, StylusPointsAreHalved) {
    GameHarness::Options options;
    options.pixelDoubling = true;
    GameHarness game(options);
    StateRecord record;
    StateRecord* probe = &record;
    ASSERT_TRUE(game.Boot([&](GameContext& context) {
        context.AddState(new RecordingState("TEST_PROBE", probe));
        context.SetStartState("TEST_PROBE");
    }));
    EXPECT_TRUE(game.TheProgram().App()->PixelDoubling());
    game.Tap(201, 303);
    // The move comes after the tap and changes the move position alone; the down and up positions
    // keep the tapped point.
    game.StylusMove(40, 60);
    game.RunFrames(1);
    EXPECT_EQ(probe->inputAtUpdate.stylusDownPos.x, 100);
    EXPECT_EQ(probe->inputAtUpdate.stylusDownPos.y, 151);
    EXPECT_EQ(probe->inputAtUpdate.stylusUpPos.x, 100);
    EXPECT_EQ(probe->inputAtUpdate.stylusMovePos.x, 20);
    EXPECT_EQ(probe->inputAtUpdate.stylusMovePos.y, 30);
}

TEST_F(Boot, WithoutTheFlagFileThereIsNoPixelDoubling) {
    BootWith();
    EXPECT_FALSE(game.TheProgram().App()->PixelDoubling());
}

TEST_F(Boot, MinimisedWindowRunsNoFramesButStillTakesInput) {
    BootWith();
    game.RunFrames(2);
    // Three by now: the start update and two frames.
    const size_t updates = probe->updateDts.size();
    // The three messages are queued before the loop runs again, so the key arrives while the
    // window is minimised. The first frame after the restore must still find it held.
    platform::headless::PostRawMessage(platform::MsgSize, platform::SizeMinimized, 0);
    game.KeyDown(platform::VkLeft);
    platform::headless::PostRawMessage(platform::MsgSize, platform::SizeRestored, 0);
    ASSERT_TRUE(game.RunPending());
    EXPECT_TRUE(game.TheProgram().Visible());
    EXPECT_EQ(probe->updateDts.size(), updates + 1) << "one frame once restored";
    EXPECT_EQ(probe->inputAtUpdate.held[KeyLeft], 1);

    platform::headless::PostRawMessage(platform::MsgSize, platform::SizeMaxHide, 0);
    EXPECT_EQ(game.RunFrames(5), 0);
    EXPECT_EQ(probe->updateDts.size(), updates + 1);
    // Renders stay one behind updates because the start update draws nothing: four updates have
    // run by now, so three renders, which is the count saved in updates.
    EXPECT_EQ(probe->renders, static_cast<int>(updates));
    // A hidden window waits for messages; this machine has none left to
    // give, so the program is told to quit.
    EXPECT_FALSE(game.Running());
    EXPECT_EQ(game.Finish(), 0);
}

TEST_F(Boot, InactiveWindowRunsNoFramesAndLogsTheDeactivation) {
    BootWith();
    game.RunFrames(1);
    platform::headless::PostRawMessage(platform::MsgActivate, 0, 0);
    EXPECT_EQ(game.RunFrames(1), 0);
    EXPECT_TRUE(game.Running()) << "visible but inactive: the loop keeps polling";
    EXPECT_FALSE(game.TheProgram().Active());
    EXPECT_EQ(game.LogMessages(), std::vector<std::string>{"Deactivate"});

    // The low word is nonzero, which makes this an activation although the high word is set too.
    platform::headless::PostRawMessage(platform::MsgActivate, 0x10001, 0);
    EXPECT_EQ(game.RunFrames(2, 10), 2);
    // The last step is the plain 10 ms between two frames; the time spent inactive is not in it.
    EXPECT_FLOAT_EQ(probe->updateDts.back(), 0.01f);
}

TEST_F(Boot, PaintRendersWithoutAnUpdate) {
    BootWith();
    game.RunFrames(1);
    platform::headless::PostRawMessage(platform::MsgPaint, 0, 0);
    platform::headless::PostRawMessage(platform::MsgEraseBackground, 0, 0);
    Program& program = game.TheProgram();
    // One pass for the paint message and one for the erase message; neither gets as far as a
    // frame. That leaves two updates (the start and one frame) and two renders (that frame and the
    // paint).
    ASSERT_TRUE(program.Pass());
    ASSERT_TRUE(program.Pass());
    EXPECT_EQ(probe->renders, 2);
    EXPECT_EQ(probe->updateDts.size(), 2u);
}

TEST_F(Boot, UnregisteredScreenEndsTheProgramWithExitCodeZero) {
    int frame = 0;
    BootWith([&frame](RecordingState& self, float) {
        // The counter goes up with each update of the screen, the start update included, so the
        // third call falls in the second frame run below.
        if (++frame == 3) {
            self.SetNextState("Exit");
        }
        return true;
    });
    // The start update was frame 1; frame 3 asks for "Exit", which the next
    // frame's update cannot find.
    EXPECT_EQ(game.RunFrames(10), 3);
    EXPECT_FALSE(game.Running());
    EXPECT_FALSE(game.TheProgram().Pass());
    // Leave was sent when the screen was given up, before Finish; the screen object itself is
    // checked as destroyed after Finish.
    EXPECT_EQ(probe->leaves, 1);
    EXPECT_EQ(probe->renders, 1) << "no render in the frame that asked for the change";
    EXPECT_EQ(game.CurrentStateName(), "");

    EXPECT_EQ(game.Finish(), 0);
    EXPECT_TRUE(probe->destroyed);
}

TEST_F(Boot, FailedRenderEndsTheProgramAtTheEndOfThatFrame) {
    BootWith();
    game.RunFrames(1);
    probe->renderResult = false;
    // The frame whose render fails still counts as run, and the other four are not started.
    EXPECT_EQ(game.RunFrames(5), 1);
    EXPECT_FALSE(game.Running());
    EXPECT_EQ(game.Finish(), 0);
    EXPECT_EQ(probe->leaves, 1) << "shut-down still sends Leave";
}

TEST(BootShutDown, SendsLeaveAndReturnsTheQuitCode) {
    struct Case {
        const char* how;
        // A plain function pointer is enough since the lambdas below capture nothing; what they
        // act on comes in as the harness or through the platform layer.
        void (*end)(GameHarness& game);
        int exitCode;
    };
    const Case cases[] = {
        {"close request", [](GameHarness& g) { g.Close(); }, 0},
        {"destroyed window",
         [](GameHarness&) { platform::headless::PostRawMessage(platform::MsgDestroy, 0, 0); }, 0},
        {"quit with a code", [](GameHarness&) { platform::PostQuitMessage(7); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameHarness run;
        StateRecord record;
        StateRecord* state = &record;
        ASSERT_TRUE(run.Boot([&](GameContext& context) {
            context.AddState(new RecordingState("TEST_PROBE", state));
            context.SetStartState("TEST_PROBE");
        }));
        run.RunFrames(2);
        c.end(run);
        // Ending the loop and shutting down are separate steps: the quit stops the frames at once,
        // but the screen gets its Leave in Finish, so leaves is still 0 here and 1 afterwards.
        EXPECT_EQ(run.RunFrames(1), 0);
        EXPECT_FALSE(run.Running());
        EXPECT_EQ(state->leaves, 0);
        const size_t updates = state->updateDts.size();
        EXPECT_EQ(run.Finish(), c.exitCode);
        EXPECT_EQ(state->leaves, 1);
        EXPECT_EQ(state->updateDts.size(), updates) << "the current screen gets no update";
        EXPECT_TRUE(state->destroyed);
        EXPECT_FALSE(platform::headless::WindowExists());
    }
}

}  // namespace

namespace {

intptr_t OtherWindowProc(platform::Window, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

TEST(BootWithoutWindow, ProgramSaysWhyAndEndsAtOnceWithNothingCreated) {
    GameHarness game;
    // The machine's only window is taken, so the game cannot create its own.
    platform::Window other =
        platform::CreateGameWindow("Other", "Other", 240, 320, &OtherWindowProc);
    ASSERT_NE(other, nullptr);
    // The hook is where the other tests add their screens. That it never runs shows the boot gave
    // up before there was anything to add them to.
    bool hookRan = false;
    EXPECT_FALSE(game.Boot([&](GameContext&) { hookRan = true; }));
    EXPECT_FALSE(hookRan);
    EXPECT_EQ(game.TheProgram().App(), nullptr);
    EXPECT_FALSE(game.Running());
    EXPECT_EQ(game.Finish(), 1);
    EXPECT_EQ(platform::headless::FatalErrors(),
              std::vector<std::string>{
                  "cannot open the game's window: the machine's only window is in use"});
    EXPECT_EQ(platform::headless::FramesPresented(), 0);
    // The test made this window itself, so it also has to destroy it.
    platform::DestroyGameWindow(other);
}

}  // namespace

namespace {

// Pixels are RGB565, with red in the top five bits and blue in the low five: 0xFF0000 keeps 31 of
// red, 31 << 11 = 0xF800, and 0xFF keeps 31 of blue, 0x001F.
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;

// Boots with a screen that fills a rectangle in `color` every frame.
class BootDrawing : public ::testing::Test {
protected:
    void BootWith(GameHarness& game, RecordingState::Script script = {}) {
        ASSERT_TRUE(game.Boot([&](GameContext& context) {
            auto* screen = new RecordingState("TEST_DRAW", &record, script);
            screen->draw = [this](GameContext& c) {
                // Both corners belong to the rectangle, which covers x 10 to 29 and y 20 to 39.
                // The colour is read at drawing time, so a test can change it between frames.
                c.display.FillRect(10, 20, 29, 39, color == kRed ? Color(0xFF0000) : Color(0xFF));
            };
            ASSERT_TRUE(context.AddState(screen));
            ASSERT_TRUE(context.SetStartState("TEST_DRAW"));
        }));
    }

    StateRecord record;
    uint16_t color = kRed;
};

TEST_F(BootDrawing, EachFrameIsClearedDrawnAndPresented) {
    GameHarness game;
    BootWith(game);
    EXPECT_EQ(game.RunFrames(2), 2);
    EXPECT_EQ(game.FramesPresented(), 2);
    EXPECT_EQ(game.Pixel(10, 20), kRed);
    EXPECT_EQ(game.Pixel(29, 39), kRed);
    // One pixel outside the rectangle on either side must be black, the cleared background.
    EXPECT_EQ(game.Pixel(30, 39), 0);
    EXPECT_EQ(game.Pixel(9, 20), 0);
    EXPECT_TRUE(game.SaveFramePng("frame.png"));
    EXPECT_TRUE(game.FileExists("frame.png"));
}

TEST_F(BootDrawing, FrameThatAsksForAChangePresentsNothing) {
    GameHarness game;
    int frame = 0;
    BootWith(game, [&frame](RecordingState& self, float) {
        if (++frame == 3) {
            self.SetNextState("Exit");
        }
        return true;
    });
    EXPECT_EQ(game.RunFrames(1), 1);
    EXPECT_EQ(game.FramesPresented(), 1);
    // With the new colour, a frame presented by mistake would turn the pixel blue; red proves that
    // the old picture is still up.
    color = kBlue;
    // One frame asks for the change and one fails to find the screen; neither presents anything.
    EXPECT_EQ(game.RunFrames(5), 2);
    EXPECT_EQ(game.FramesPresented(), 1) << "the previous picture stays";
    EXPECT_EQ(game.Pixel(10, 20), kRed);
}

TEST_F(BootDrawing, FailedRenderIsNotPresented) {
    GameHarness game;
    BootWith(game);
    game.RunFrames(1);
    record.renderResult = false;
    color = kBlue;
    game.RunFrames(1);
    EXPECT_FALSE(game.Running());
    EXPECT_EQ(game.FramesPresented(), 1);
    EXPECT_EQ(game.Pixel(10, 20), kRed);
}

TEST_F(BootDrawing, PixelDoublingShowsEachPixelAsABlock) {
    GameHarness::Options options;
    options.pixelDoubling = true;
    GameHarness game(options);
    BootWith(game);
    EXPECT_EQ(game.Context().display.backBuffer.Width(), 120);
    EXPECT_EQ(game.Context().display.backBuffer.Height(), 160);
    game.RunFrames(1);
    // Each back buffer pixel covers two by two on the screen, so x 10 to 29 becomes 20 to 59 and y
    // 20 to 39 becomes 40 to 79. The checks take both corners and a pixel just beyond each side.
    EXPECT_EQ(game.Pixel(20, 40), kRed);
    EXPECT_EQ(game.Pixel(59, 79), kRed);
    EXPECT_EQ(game.Pixel(60, 79), 0);
    EXPECT_EQ(game.Pixel(19, 40), 0);
}

}  // namespace
