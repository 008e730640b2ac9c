// The scrolling texts of the Help, About and high-score screens: the drift,
// the steps with their margins, the glide after the target, and the Help
// and About screens' layout and return to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "context/ScreenNames.h"
#include "screens/ScrollingText.h"
#include "screens/TextScreen.h"
#include "support/FrontFixture.h"

namespace {

const Rect kHelp(22, 62, 217, 256);

TEST(TextScroll, ALongTextDriftsUpUntilItsEndIsOnTheFrameBottom) {
    TextScroll scroll;
    scroll.Start(256.0f, 400);
    scroll.Drift(1.0f, kHelp);
    EXPECT_FLOAT_EQ(scroll.targetY, 241.0f) << "15 pixels per second";
    for (int i = 0; i < 100; ++i) {
        scroll.Drift(1.0f, kHelp);
    }
    EXPECT_FLOAT_EQ(scroll.targetY, 256.0f - 400.0f) << "stops with the bottom on the frame's";

    // A short text also rises until its bottom edge is on the frame's.
    scroll.Start(256.0f, 40);
    scroll.Drift(0.5f, kHelp);
    EXPECT_FLOAT_EQ(scroll.targetY, 248.5f);
    for (int i = 0; i < 100; ++i) {
        scroll.Drift(1.0f, kHelp);
    }
    EXPECT_FLOAT_EQ(scroll.targetY, 216.0f);
    scroll.StepUp(kHelp, 30.0f);
    EXPECT_FLOAT_EQ(scroll.targetY, 92.0f) << "top edge at the frame's top plus the margin";
    EXPECT_EQ(scroll.autoScroll, 0);
    scroll.Drift(10.0f, kHelp);
    EXPECT_FLOAT_EQ(scroll.targetY, 92.0f) << "no drift after a step";
}

struct StepCase {
    const char* what;
    float start;
    int height;
    bool up;
    float marginTop, marginBottom;
    float first, second;  // the target after one and after two steps
};

TEST(TextScroll, StepsMoveThirtyPixelsAndStopAtTheMargins) {
    const Rect about(15, 62, 200, 256);
    const StepCase cases[] = {
        // Help: bottom on the frame's bottom; down moves 20 pixels further.
        {"help down at the end", -144.0f, 400, false, 30, 20, -164.0f, -164.0f},
        // Help, during the drift: up jumps to the top plus 30 at once.
        {"help up during the drift", 200.0f, 400, true, 30, 20, 92.0f, 92.0f},
        {"help up from above the frame", -100.0f, 400, true, 30, 20, -70.0f, -40.0f},
        // About: no margins.
        {"about up stops on the top", 50.0f, 400, true, 0, 0, 62.0f, 62.0f},
        {"about down stops on the bottom", -130.0f, 400, false, 0, 0, -144.0f, -144.0f},
        {"about down from the top", 62.0f, 400, false, 0, 0, 32.0f, 2.0f},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextScroll scroll;
        scroll.Start(c.start, c.height);
        const Rect& frame = c.marginTop > 0 ? kHelp : about;
        for (float expected : {c.first, c.second}) {
            if (c.up) {
                scroll.StepUp(frame, c.marginTop);
            } else {
                scroll.StepDown(frame, c.marginBottom);
            }
            EXPECT_FLOAT_EQ(scroll.targetY, expected);
        }
        EXPECT_FLOAT_EQ(scroll.y, c.start) << "the drawn position only follows";
    }
}

TEST(TextScroll, TheDrawnPositionCoversTheFractionDtOfTheDistanceAndNeverPassesIt) {
    TextScroll scroll;
    scroll.Start(200.0f, 100);
    scroll.targetY = 100.0f;
    scroll.Follow(0.05f);
    EXPECT_FLOAT_EQ(scroll.y, 195.0f) << "5 % at 20 updates per second";
    scroll.Follow(2.0f);
    EXPECT_FLOAT_EQ(scroll.y, 100.0f) << "an overshoot lands on the target";
    scroll.targetY = 150.0f;
    scroll.Follow(1.5f);
    EXPECT_FLOAT_EQ(scroll.y, 150.0f);
}

class TextScreens : public FrontFixture {};

// About rises into its frame from below; Help opens with its first lines
// (the controls) at the top of its frame.
TEST_F(TextScreens, EachScreenLaysOutItsOwnTextInItsFrameAndGoesBack) {
    struct Case {
        const char* name;
        const TextScreenStyle* style;
        int background, menuBackground, cursor;
        const char* laidOut;
    } cases[] = {
        // Centre puts spaces in front; Help is left as wrapped.
        {kScreenHelp, &kHelpStyle, 34, 35, 42, "twelve"},
        {kScreenAbout, &kAboutStyle, 25, 26, 33, "About"},
    };
    LoadArt();
    // Longer than Help's frame, so that it does not settle at the bottom.
    std::string help;
    for (int i = 0; i < 12; ++i) {
        help += "one two three four five six seven eight nine ten eleven twelve ";
    }
    help += "twelve";
    game.helpText = help.c_str();
    game.aboutText = "About";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = Add(new TextScreen(*c.style), c.name);
        Start(c.name);
        ASSERT_TRUE(Frame(0.0f));
        const std::string text = screen->text.CStr();
        ASSERT_GE(text.size(), std::string(c.laidOut).size());
        EXPECT_EQ(text.substr(text.size() - std::string(c.laidOut).size()), c.laidOut);
        const Rect& frame = game.*(c.style->frame);
        if (c.style == &kAboutStyle) {
            EXPECT_NE(text[0], 'A') << "centred";
            EXPECT_FLOAT_EQ(screen->scroll.targetY, static_cast<float>(frame.Bottom()));
        } else {
            EXPECT_EQ(text, game.font.Wrap(game.helpText, 195).CStr()) << "left as wrapped";
            EXPECT_GT(screen->textHeight, 200);
            EXPECT_FLOAT_EQ(screen->scroll.targetY, static_cast<float>(frame.Top() + 2));
        }
        EXPECT_FLOAT_EQ(screen->textX, static_cast<float>(frame.Left()));
        EXPECT_EQ(screen->textHeight, game.font.TextHeight(screen->text));
        EXPECT_EQ(screen->textSurface.Height(), screen->textHeight);
        EXPECT_EQ(screen->textSurface.Width(), screen->textWidth);
        SpriteObj* front = game.sprites.GetObject(30);
        EXPECT_EQ(screen->background, front->GetAnimation(c.background));
        EXPECT_EQ(screen->menu.look.background, front->GetAnimation(c.menuBackground));
        EXPECT_EQ(screen->menu.look.cursor, front->GetAnimation(c.cursor));
        EXPECT_EQ(screen->menu.selection, TextScreen::ItemBack);
        EXPECT_EQ(screen->menu.closeOnConfirm, 0);

        ASSERT_TRUE(Frame());
        Release(KeyStart);
        EXPECT_EQ(RunUntilRequest(), kScreenMainMenu);
    }
}

TEST_F(TextScreens, StepsComeFromTheMenuAndStopTheDrift) {
    LoadArt();
    std::string lines;
    for (int i = 0; i < 30; ++i) {
        lines += "line\r\n";
    }
    game.helpText = lines.c_str();
    auto* help = Add(new TextScreen(kHelpStyle), kScreenHelp);
    Start(kScreenHelp);
    ASSERT_TRUE(Frame(0.0f));
    ASSERT_TRUE(Frame(0.1f));
    ASSERT_EQ(help->menu.state, MenuOpen);
    EXPECT_FLOAT_EQ(help->scroll.targetY, 64.0f - 1.5f) << "drifting from the frame's top";

    // One more frame of drift, then a whole step back toward the start.
    help->menu.selection = TextScreen::ItemUp;
    Release(KeyStart);
    ASSERT_TRUE(Frame(0.1f));
    EXPECT_FLOAT_EQ(help->scroll.targetY, 61.0f + 30.0f);
    EXPECT_EQ(help->scroll.autoScroll, 0);
    EXPECT_EQ(help->menu.state, MenuOpen) << "stepping keeps the menu open";
    EXPECT_EQ(Requested(), "");

    help->menu.selection = TextScreen::ItemDown;
    Release(KeyStart);
    ASSERT_TRUE(Frame(0.1f));
    EXPECT_FLOAT_EQ(help->scroll.targetY, 61.0f);
    // The drawn text glides: 10 % of the way per 0.1 s.
    const float before = help->scroll.y;
    ASSERT_TRUE(Frame(0.1f));
    EXPECT_FLOAT_EQ(help->scroll.y, before + (61.0f - before) * 0.1f);
}

}  // namespace
