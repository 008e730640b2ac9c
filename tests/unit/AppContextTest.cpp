// The game context: input clearing on a change of screen, drawing only
// without a pending change, the link of each screen to its context, and
// the shared texts and rectangles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/GameApp.h"
#include "context/GameContext.h"
#include "context/GameTexts.h"
#include "platform/headless/Headless.h"
#include "support/RecordingState.h"
#include "util/System.h"

namespace {

// Drives a GameContext directly, without a main loop, through two recording screens: A asks for B
// in its update, and B asks for nothing. The first Update therefore enters and runs A and leaves a
// change pending; the second leaves A, then enters and runs B. The tests read the results from
// records held by the fixture. The tests that don't use the fixture check which context a screen
// is linked to and what GameApp fills in at start.
class AppContextChange : public ::testing::Test {
protected:
    void SetUp() override {
        // A screen's Enter asks the headless machine whether the window is shown, so the machine
        // starts from a known state.
        platform::headless::Reset();
        ASSERT_TRUE(
            context.AddState(new RecordingState("A", first, [](RecordingState& self, float) {
                self.SetNextState("B");
                return true;
            })));
        ASSERT_TRUE(context.AddState(new RecordingState("B", second)));
        ASSERT_TRUE(context.SetStartState("A"));
    }

    // Sets the flags straight in the context, with no event behind them, so the tests see only
    // what the context itself does with them.
    void PressEverything() {
        for (int i = 0; i < kKeySlotCount; ++i) {
            context.input.held[i] = 1;
            context.input.released[i] = 1;
        }
        context.input.stylusDown = context.input.stylusUp = context.input.stylusMoved = 1;
        context.input.stylusDownPos = Point(7, 8);
    }

    // Declared before the context, so they are destroyed after it: the screens it owns write into
    // these records from their destructors.
    StateRecord firstRecord;
    StateRecord secondRecord;
    StateRecord* first = &firstRecord;
    StateRecord* second = &secondRecord;
    GameContext context;
};

TEST_F(AppContextChange, NewScreenEntersWithAllInputCleared) {
    ASSERT_TRUE(context.Update(0.0f, 0));  // A enters and asks for B
    EXPECT_TRUE(context.ChangePending());
    PressEverything();

    // Half a second is passed in here, yet B must record a dt of 0 for its first update, as the
    // last check shows.
    ASSERT_TRUE(context.Update(0.5f, 0));
    EXPECT_EQ(first->leaves, 1);
    ASSERT_EQ(second->enters, 1);
    const InputState& seen = second->inputAtEnter;
    for (int i = 0; i < kKeySlotCount; ++i) {
        EXPECT_EQ(seen.held[i], 0) << i;
        EXPECT_EQ(seen.released[i], 0) << i;
    }
    EXPECT_EQ(seen.stylusDown + seen.stylusUp + seen.stylusMoved, 0);
    EXPECT_EQ(seen.stylusDownPos.x, 7) << "the points stay";
    EXPECT_EQ(second->updateDts, std::vector<float>{0.0f});
}

TEST_F(AppContextChange, InputSurvivesUpdatesWithoutAChange) {
    ASSERT_TRUE(context.Update(0.0f, 0));
    ASSERT_TRUE(context.Update(0.0f, 0));  // now in B, which asks for nothing
    PressEverything();
    // With no change pending, the flags reach B's update and still stand afterwards, so Update
    // does not use up the input by itself.
    ASSERT_TRUE(context.Update(0.1f, 0));
    EXPECT_EQ(second->inputAtUpdate.held[KeyStart], 1);
    EXPECT_EQ(context.input.released[KeyF9], 1);
}

TEST_F(AppContextChange, NothingIsDrawnWhileAChangeIsPending) {
    EXPECT_TRUE(context.Render()) << "not yet entered, but drawable";
    EXPECT_EQ(first->renders, 1);
    ASSERT_TRUE(context.Update(0.0f, 0));
    // Render reports success without calling A, whose count stays at 1.
    EXPECT_TRUE(context.Render());
    EXPECT_EQ(first->renders, 1);
    // This update completes the change to B, so the next Render reaches a screen again and passes
    // on its result.
    ASSERT_TRUE(context.Update(0.0f, 0));
    second->renderResult = false;
    EXPECT_FALSE(context.Render()) << "a screen's failed render ends the program";
}

TEST_F(AppContextChange, UnregisteredNameLeavesNothingToDraw) {
    ASSERT_TRUE(context.Update(0.0f, 0));
    ASSERT_TRUE(context.Update(0.0f, 0));
    // Only A and B are registered, so "Exit" leads to no screen. B still gets its Leave, then
    // current is null and Update returns false.
    context.FindState("B")->SetNextState("Exit");
    EXPECT_FALSE(context.Update(0.0f, 0));
    EXPECT_EQ(second->leaves, 1);
    EXPECT_EQ(context.current, nullptr);
    EXPECT_TRUE(context.Render()) << "no screen: nothing drawn, nothing fails";
}

// A screen reaches the very context it was registered with, whichever way
// it was registered, and a screen that is not there is not registered.
TEST(GameContextScreens, EachScreenReachesTheContextThatRegisteredIt) {
    GameContext one;
    GameContext two;
    StateRecord firstRecord;
    StateRecord secondRecord;
    auto* first = new RecordingState("A", &firstRecord);
    // Built under another name, so that finding it as "B" shows that RegisterScreen sets the name.
    auto* second = new RecordingState("unnamed", &secondRecord);
    ASSERT_TRUE(one.AddState(first));
    ASSERT_TRUE(RegisterScreen(two, second, "B"));
    EXPECT_EQ(&first->Game(), &one);
    EXPECT_EQ(&second->Game(), &two);
    EXPECT_EQ(two.FindState("B"), second);
    EXPECT_FALSE(RegisterScreen(two, nullptr, "C"));
    EXPECT_EQ(two.FindState("C"), nullptr);
}

TEST(AppCreateStates, FillsTheSharedTextsAndRectangles) {
    platform::headless::Reset();
    // The sprite path checked below comes from this path: the program's own name is dropped, the
    // slashes become backslashes and "Data\Shooting.gan" is added.
    platform::headless::SetModuleFileName("/games/zarnoth/zarnoth");
    GameApp app;
    ASSERT_TRUE(app.Init());
    EXPECT_TRUE(app.CreateStates());
    EXPECT_TRUE(app.LoadSounds());
    const GameContext& game = *app.Game();

    EXPECT_EQ(std::string(game.spritePath.CStr()), "\\games\\zarnoth\\Data\\Shooting.gan");
    EXPECT_EQ(game.maxNameLength, 18);
    EXPECT_EQ(game.menuMusicPending, 1);
    EXPECT_TRUE(game.playerName.IsEmpty());
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.stage, 0);

    EXPECT_EQ(game.aboutRect, Rect(27, 62, 212, 256));
    EXPECT_EQ(game.helpRect, Rect(22, 62, 217, 256));
    EXPECT_EQ(game.highScoreRect, Rect(27, 62, 212, 256));
    // The text frames sit in the middle of the 240-pixel screen.
    for (const Rect& r : {game.aboutRect, game.helpRect, game.highScoreRect}) {
        // Both edges belong to the rectangle, so a centred one has edges that add up to 239. With
        // 27 and 212, columns 0 to 26 and 213 to 239 stay free, 27 on each side.
        EXPECT_EQ(r.Left() + r.Right(), 239) << r.Left() << ".." << r.Right();
    }
    // The name field runs as wide as the keyboard's ten columns.
    EXPECT_EQ(game.nameFieldRect, Rect(9, 61, 230, 80));
    EXPECT_EQ(game.nameFieldRect.Left(), game.keyboardRect.Left());
    EXPECT_EQ(game.nameFieldRect.Width(), game.keyboardRect.Width());
    // Both edges count here as well: 80 - 61 + 1 = 20, and the width is 230 - 9 + 1 = 222.
    EXPECT_EQ(game.nameFieldRect.Height(), 20);
    EXPECT_EQ(game.keyboardRect.Width(), 222);
    EXPECT_EQ(game.keyboardRect.Height(), 172);

    // The Help text is the controls as bound, first.
    const std::string help = game.helpText.CStr();
    EXPECT_EQ(help, HelpTextFor(Bindings::Defaults()).CStr());
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(help.rfind("KEYBOARD\r\nSteer: arrows, W A S D\r\n", 0), 0u);

    const std::string about = game.aboutText.CStr();
    const std::string closing = "\r\n2026\r\nthe Zarnoth project\r\nReleased under the MIT License";
    // Must stop the test when it fails: the subtraction below is unsigned and would wrap around
    // for a shorter text.
    ASSERT_GT(about.size(), closing.size());
    EXPECT_EQ(about.substr(about.size() - closing.size()), closing);
    platform::headless::Reset();
}

}  // namespace
