// The main loop's body, Program::Frame, as the browser runs it once per
// display refresh and platform::RunMainLoop repeats it on the desktop: each
// call dispatches what is queued, then runs one idle pass, and the loop
// ends where repeated passes would.
#include <gtest/gtest.h>

#include <vector>

#include "app/Program.h"
#include "context/InputState.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "support/GameHarness.h"
#include "support/RecordingState.h"

namespace {

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Boot([&](GameContext& context) {
            ASSERT_TRUE(context.AddState(new RecordingState("TEST_PROBE", &record, {})));
            ASSERT_TRUE(context.SetStartState("TEST_PROBE"));
        }));
    }

    StateRecord record;
    GameHarness game;
};

TEST_F(FrameLoop, EachFrameDispatchesTheQueueThenRunsOneFrame) {
    Program& program = game.TheProgram();
    // The window's own messages (shown, activated) come first.
    ASSERT_TRUE(program.Frame());
    EXPECT_EQ(program.FramesRun(), 1);
    EXPECT_EQ(program.IdlePasses(), 1);

    game.KeyDown(platform::VkUp);
    game.StylusDown(30, 40);
    platform::headless::AdvanceClock(16);
    ASSERT_TRUE(program.Frame());
    EXPECT_EQ(program.FramesRun(), 2);
    EXPECT_EQ(program.IdlePasses(), 2) << "one idle pass however much was queued";
    EXPECT_EQ(record.inputAtUpdate.stylusDown, 1) << "the queue is dispatched before the frame";
    EXPECT_EQ(record.inputAtUpdate.stylusDownPos.x, 30);
    ASSERT_GE(record.updateDts.size(), 3u);
    EXPECT_FLOAT_EQ(record.updateDts.back(), 0.016f);

    ASSERT_TRUE(program.Frame()) << "an empty queue is one more frame";
    EXPECT_EQ(program.IdlePasses(), 3);
}

TEST_F(FrameLoop, TheLoopEndsOnTheQuitMessageAndRunMainLoopFinishes) {
    Program& program = game.TheProgram();
    ASSERT_TRUE(program.Frame());
    game.Close();
    struct Run {
        Program* program;
        std::vector<bool> frames;
        int ends = 0;
    } run{&program, {}, 0};
    const int code = platform::RunMainLoop(
        [](void* arg) {
            Run& r = *static_cast<Run*>(arg);
            const bool more = r.program->Frame();
            r.frames.push_back(more);
            return more;
        },
        [](void* arg) {
            Run& r = *static_cast<Run*>(arg);
            ++r.ends;
            return r.program->Finish();
        },
        &run);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(run.ends, 1);
    ASSERT_FALSE(run.frames.empty());
    EXPECT_FALSE(run.frames.back());
    EXPECT_TRUE(program.LoopEnded());
    EXPECT_FALSE(program.Frame()) << "an ended loop runs no more frames";
    EXPECT_EQ(record.leaves, 1);
}

}  // namespace
