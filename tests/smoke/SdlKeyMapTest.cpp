// The key map, shared key holds and the stick's dead zone.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/SdlKeyMap.h"

namespace platform::sdl {
namespace {

TEST(SdlKeyMap, KeyboardKeysSendTheirVirtualKeys) {
    struct Case {
        SDL_Scancode key;
        uint32_t vk;
    };
    const Case cases[] = {
        {SDL_SCANCODE_UP, VkUp},
        {SDL_SCANCODE_W, VkUp},
        {SDL_SCANCODE_DOWN, VkDown},
        {SDL_SCANCODE_S, VkDown},
        {SDL_SCANCODE_LEFT, VkLeft},
        {SDL_SCANCODE_A, VkLeft},
        {SDL_SCANCODE_RIGHT, VkRight},
        {SDL_SCANCODE_D, VkRight},
        {SDL_SCANCODE_RETURN, VkReturn},
        {SDL_SCANCODE_KP_ENTER, VkReturn},
        {SDL_SCANCODE_ESCAPE, VkApp1},
        {SDL_SCANCODE_X, VkApp2},
        {SDL_SCANCODE_Z, VkApp3},
        {SDL_SCANCODE_LCTRL, VkApp3},
        {SDL_SCANCODE_SPACE, VkApp4},
        {SDL_SCANCODE_0, 0x30},
        {SDL_SCANCODE_1, 0x31},
        {SDL_SCANCODE_5, 0x35},
        {SDL_SCANCODE_9, 0x39},
        {SDL_SCANCODE_KP_0, 0x30},
        {SDL_SCANCODE_KP_1, 0x31},
        {SDL_SCANCODE_KP_9, 0x39},
        {SDL_SCANCODE_F8, VkF8},
        {SDL_SCANCODE_F9, VkF9},
        // Not passed to the game.
        {SDL_SCANCODE_F11, 0},
        {SDL_SCANCODE_F10, 0},
        {SDL_SCANCODE_RCTRL, 0},
        {SDL_SCANCODE_Q, 0},
        {SDL_SCANCODE_KP_PERIOD, 0},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyForScancode(c.key), c.vk) << SDL_GetScancodeName(c.key);
    }
}

TEST(SdlKeyMap, ControllerButtonsSendTheirVirtualKeys) {
    struct Case {
        SDL_GameControllerButton button;
        uint32_t vk;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, VkUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VkDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VkLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VkRight},
        {SDL_CONTROLLER_BUTTON_A, VkReturn},
        {SDL_CONTROLLER_BUTTON_B, VkApp2},
        {SDL_CONTROLLER_BUTTON_X, VkApp3},
        {SDL_CONTROLLER_BUTTON_START, VkApp1},
        {SDL_CONTROLLER_BUTTON_Y, 0},
        {SDL_CONTROLLER_BUTTON_BACK, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},
        {SDL_CONTROLLER_BUTTON_INVALID, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyForButton(c.button), c.vk) << static_cast<int>(c.button);
    }
}

TEST(SdlKeyHolds, KeyUpOnlyWhenTheLastHolderLetsGo) {
    KeyHolds holds;
    const uint64_t arrow = KeyboardSource(SDL_SCANCODE_UP);
    const uint64_t w = KeyboardSource(SDL_SCANCODE_W);
    const uint64_t pad = ControllerSource(0, SDL_CONTROLLER_BUTTON_DPAD_UP);

    EXPECT_TRUE(holds.Press(VkUp, arrow));
    EXPECT_TRUE(holds.Press(VkUp, arrow));  // a repeat is heard again
    EXPECT_TRUE(holds.Press(VkUp, w));
    EXPECT_TRUE(holds.Press(VkUp, pad));
    EXPECT_FALSE(holds.Release(VkUp, w));
    EXPECT_FALSE(holds.Release(VkUp, arrow));  // one release undoes repeats too
    EXPECT_TRUE(holds.Held(VkUp));
    EXPECT_TRUE(holds.Release(VkUp, pad));
    EXPECT_FALSE(holds.Held(VkUp));
    // A release never pressed here (the key went down before the window
    // had focus) is not passed on.
    EXPECT_FALSE(holds.Release(VkUp, arrow));
}

TEST(SdlKeyHolds, ControllerSourcesNeverMeetKeyboardOnes) {
    // Controller 0, control 44 must not be the keyboard's scancode 44.
    EXPECT_NE(ControllerSource(0, 44), KeyboardSource(static_cast<SDL_Scancode>(44)));
    EXPECT_NE(ControllerSource(0, 1), ControllerSource(1, 1));
}

TEST(SdlKeyHolds, ReleasingAControllerKeepsOtherHolders) {
    KeyHolds holds;
    holds.Press(VkUp, ControllerSource(3, SDL_CONTROLLER_BUTTON_DPAD_UP));
    holds.Press(VkUp, KeyboardSource(SDL_SCANCODE_UP));
    holds.Press(VkReturn, ControllerSource(3, SDL_CONTROLLER_BUTTON_A));
    holds.Press(VkApp2, ControllerSource(3, SDL_CONTROLLER_BUTTON_B));
    holds.Press(VkApp2, ControllerSource(4, SDL_CONTROLLER_BUTTON_B));

    std::vector<uint32_t> up;
    holds.ReleaseController(3, &up);
    EXPECT_EQ(up, std::vector<uint32_t>{VkReturn});  // Up and B are still held elsewhere
    EXPECT_TRUE(holds.Held(VkUp));
    EXPECT_TRUE(holds.Held(VkApp2));

    up.clear();
    holds.ReleaseAll(&up);
    EXPECT_EQ(up, (std::vector<uint32_t>{VkUp, VkApp2}));
    EXPECT_FALSE(holds.Held(VkUp));
}

TEST(SdlStickAxis, DeadZoneWithHysteresis) {
    struct Step {
        int value;
        int direction;
    };
    const Step steps[] = {
        {0, 0},
        {StickAxis::kPressAt - 1, 0},  // inside the dead zone
        {StickAxis::kPressAt, 1},
        {32767, 1},
        {StickAxis::kReleaseAt + 1, 1},  // below the press point, still held
        {StickAxis::kReleaseAt, 0},
        {StickAxis::kReleaseAt + 1, 0},  // must pass the press point again
        {-StickAxis::kPressAt, -1},
        {-32768, -1},
        {32767, 1},  // flicked straight across
        {-StickAxis::kReleaseAt - 1, 0},
        {-StickAxis::kReleaseAt - 1, 0},
    };
    StickAxis axis;
    for (const Step& step : steps) {
        EXPECT_EQ(axis.Update(step.value), step.direction) << step.value;
        EXPECT_EQ(axis.Direction(), step.direction);
    }
}

}  // namespace
}  // namespace platform::sdl
