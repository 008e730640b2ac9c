// The Help text: the controls as they are bound come first, within the
// lines the screen shows in its first seconds, and change with the
// bindings.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "context/GameTexts.h"
#include "font/BitmapFont.h"
#include "platform/Platform.h"

namespace {

using namespace platform;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(HelpText, NamesTheBoundKeysAndButtonsFirst) {
    const std::vector<std::string> lines = Lines(HelpTextFor(Bindings::Defaults()).CStr());
    const std::vector<std::string> controls = {
        "KEYBOARD",
        "Steer: arrows, W A S D",
        "Fire, held: Z, Left Ctrl",
        "Auto-fire: Return, Keypad Enter",
        "Bomb: X, Space, 0",
        "Quit menu: Escape",
        "Weapons: 1 to 8",
        "CONTROLLER",
        "Steer: d-pad, left stick",
        "Fire, held: X; auto-fire: A",
        "Bomb: B; quit menu: Start",
    };
    ASSERT_GT(lines.size(), controls.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(lines[i], controls[i]);
    }
    const std::string text = HelpTextFor(Bindings::Defaults()).CStr();
    for (const char* part : {"Mouse or touch", "Resume or Quit Game", "triple laser", "boss"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(text.find("SOFT KEY"), std::string::npos);
}

// The screen opens with the text's top in view and drifts 15 pixels a
// second: at 195 pixels wide, the controls end within the first twelve
// wrapped lines, all of which pass through the frame within five seconds.
TEST(HelpText, TheControlsAreInViewWithinTheFirstSeconds) {
    BitmapFont font;
    const std::vector<std::string> wrapped =
        Lines(font.Wrap(HelpTextFor(Bindings::Defaults()), 217 - 22).CStr());
    int lastControl = -1;
    for (size_t i = 0; i < wrapped.size(); ++i) {
        if (wrapped[i].rfind("Bomb: B", 0) == 0) {
            lastControl = static_cast<int>(i);
        }
    }
    ASSERT_GE(lastControl, 0);
    EXPECT_LT(lastControl, 12);
}

TEST(HelpText, FollowsTheBindings) {
    Bindings b = Bindings::Defaults();
    b.Bind(GameKeyFire, BindKeyboard, VkSpace);
    b.Bind(GameKeyStart, BindController, PadY);
    b.Bind(GameKeyUp, BindKeyboard, 'i');
    b.Bind(GameKeyLeft, BindKeyboard, 'j');
    b.Bind(GameKeyDown, BindKeyboard, 'k');
    b.Bind(GameKeyRight, BindKeyboard, 'l');
    b.Bind(GameKeyWeapon1, BindKeyboard, VkF1);
    const std::string text = HelpTextFor(b).CStr();
    for (const char* part :
         {"Steer: I J K L\r\n", "Fire, held: Space\r\n", "Bomb: X, 0\r\n", "auto-fire: Y\r\n",
          "Weapons: F1, 2, 3, 4, 5, 6, 7, 8\r\n", "I and K choose Resume"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
}

}  // namespace
