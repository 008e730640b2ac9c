// Key and button codes of events, shared holds and the stick's dead zone.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/SdlKeyMap.h"

namespace platform::sdl {
namespace {

TEST(SdlKeyMap, KeysAndButtonsPassTheirCodesOn) {
    SDL_Keysym key;
    SDL_zero(key);
    struct KeyCase {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        uint32_t code;
    };
    const KeyCase keys[] = {
        {SDL_SCANCODE_UP, SDLK_UP, VkUp},
        {SDL_SCANCODE_W, SDLK_w, VkW},
        {SDL_SCANCODE_W, SDLK_z, VkZ},  // a layout with Z where W is: the key's meaning counts
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VkKeypadEnter},
        {SDL_SCANCODE_F11, SDLK_F11, 0},  // switches fullscreen instead
        {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0},
    };
    for (const KeyCase& c : keys) {
        key.scancode = c.scancode;
        key.sym = c.sym;
        EXPECT_EQ(KeyForEvent(key), c.code) << SDL_GetKeyName(c.sym);
    }
    EXPECT_EQ(ButtonForEvent(SDL_CONTROLLER_BUTTON_A), static_cast<uint32_t>(PadA));
    EXPECT_EQ(ButtonForEvent(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), static_cast<uint32_t>(PadRight));
    EXPECT_EQ(ButtonForEvent(SDL_CONTROLLER_BUTTON_MAX), static_cast<uint32_t>(PadButtonCount));
    EXPECT_EQ(ButtonForEvent(255), static_cast<uint32_t>(PadButtonCount));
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
    holds.Press(VkX, ControllerSource(3, SDL_CONTROLLER_BUTTON_B));
    holds.Press(VkX, ControllerSource(4, SDL_CONTROLLER_BUTTON_B));

    std::vector<uint32_t> up;
    holds.ReleaseController(3, &up);
    EXPECT_EQ(up, std::vector<uint32_t>{VkReturn});  // Up and B are still held elsewhere
    EXPECT_TRUE(holds.Held(VkUp));
    EXPECT_TRUE(holds.Held(VkX));

    holds.Forget();
    EXPECT_FALSE(holds.Held(VkUp));
    EXPECT_FALSE(holds.Release(VkX, ControllerSource(4, SDL_CONTROLLER_BUTTON_B)))
        << "a forgotten hold lets go without an up";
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
