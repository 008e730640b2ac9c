// Key codes to key slots, stylus points from window messages, and the
// input flags written by the application object's event handlers.
#include <gtest/gtest.h>

#include <cstring>

#include "app/GameApp.h"
#include "context/GameContext.h"
#include "context/InputState.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

namespace {

using platform::KeyList;

KeyList DefaultKeys() {
    platform::headless::Reset();
    return platform::GetDefaultKeys();
}

KeyList WithStart(uint16_t start) {
    KeyList keys = DefaultKeys();
    keys.start = start;
    return keys;
}

KeyList WithA(uint16_t a) {
    KeyList keys = DefaultKeys();
    keys.a = a;
    return keys;
}

TEST(AppKeyMapping, CodesMapToSlotsByTheFirstMatchingRule) {
    struct Case {
        const char* what;
        KeyList keys;
        uint32_t vk;
        int slot;
    };
    const Case cases[] = {
        {"digit 0", DefaultKeys(), 0x30, KeyDigit0},
        {"digit 9", DefaultKeys(), 0x39, KeyDigit9},
        {"0x3A shares the F8 slot", DefaultKeys(), 0x3A, KeyF8},
        {"F8", DefaultKeys(), 0x77, KeyF8},
        {"F9", DefaultKeys(), 0x78, KeyF9},
        {"up", DefaultKeys(), 0x26, KeyUp},
        {"down", DefaultKeys(), 0x28, KeyDown},
        {"left", DefaultKeys(), 0x25, KeyLeft},
        {"right", DefaultKeys(), 0x27, KeyRight},
        {"start", DefaultKeys(), 0x0D, KeyStart},
        {"app 1", DefaultKeys(), 0xC1, KeyA},
        {"app 2", DefaultKeys(), 0xC2, KeyB},
        {"app 3", DefaultKeys(), 0xC3, KeyC},
        {"app 4", DefaultKeys(), 0xC4, KeyApp4},
        {"start code 0xC4 wins over app 4", WithStart(0xC4), 0xC4, KeyStart},
        {"A code 0xC1 is slot 0 either way", WithA(0xC1), 0xC1, KeyA},
        {"A code elsewhere", WithA(0x41), 0x41, KeyA},
        {"digits win over a key-list code", WithStart(0x31), 0x31, KeyDigit0 + 1},
        {"return unmapped when not the start code", WithStart(0x20), 0x0D, kNoKeySlot},
        {"new start code", WithStart(0x20), 0x20, KeyStart},
        {"below the digits", DefaultKeys(), 0x2F, kNoKeySlot},
        {"above 0x3A", DefaultKeys(), 0x3B, kNoKeySlot},
        {"letter", DefaultKeys(), 0x41, kNoKeySlot},
        {"F10", DefaultKeys(), 0x79, kNoKeySlot},
        {"after app 4", DefaultKeys(), 0xC5, kNoKeySlot},
        {"before app 1", DefaultKeys(), 0xC0, kNoKeySlot},
        {"high bits set", DefaultKeys(), 0x10026, kNoKeySlot},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeySlotFor(c.keys, c.vk), c.slot) << c.what;
    }
}

TEST(AppStylusPoint, UnpacksUnsignedAndHalvesWithPixelDoubling) {
    struct Case {
        int x, y;
        bool doubling;
        int expectedX, expectedY;
    };
    const Case cases[] = {
        {201, 303, false, 201, 303},
        {201, 303, true, 100, 151},
        {0, 0, true, 0, 0},
        {239, 319, true, 119, 159},
        {65535, 65535, false, 65535, 65535},
        {65535, 65535, true, 32767, 32767},
    };
    for (const Case& c : cases) {
        Point point = StylusPoint(platform::PackPoint(c.x, c.y), c.doubling);
        EXPECT_EQ(point.x, c.expectedX) << c.x << "," << c.y << " doubling " << c.doubling;
        EXPECT_EQ(point.y, c.expectedY) << c.x << "," << c.y << " doubling " << c.doubling;
    }
}

class AppEvents : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::Reset();
        ASSERT_TRUE(app.Init());
    }
    void TearDown() override { platform::headless::Reset(); }

    InputState& Input() { return app.Game()->input; }

    GameApp app;
};

TEST_F(AppEvents, RepeatSetsHeldOnlyAndEachReleaseSetsReleasedOnce) {
    app.KeyDownEvent(platform::VkReturn);
    EXPECT_EQ(Input().held[KeyStart], 1);
    EXPECT_EQ(Input().released[KeyStart], 0);

    Input().held[KeyStart] = 0;            // as if cleared by a change of screen
    app.KeyDownEvent(platform::VkReturn);  // key repeat
    EXPECT_EQ(Input().held[KeyStart], 1);
    EXPECT_EQ(Input().released[KeyStart], 0);

    app.KeyUpEvent(platform::VkReturn);
    EXPECT_EQ(Input().held[KeyStart], 0);
    EXPECT_EQ(Input().released[KeyStart], 1);

    Input().released[KeyStart] = 0;  // the screen consumed it
    app.KeyDownEvent(platform::VkReturn);
    EXPECT_EQ(Input().released[KeyStart], 0);
    app.KeyUpEvent(platform::VkReturn);
    EXPECT_EQ(Input().released[KeyStart], 1);
}

TEST_F(AppEvents, UnmappedKeysChangeNoFlag) {
    InputState before;
    std::memcpy(&before, &Input(), sizeof before);
    for (uint32_t vk : {0x41u, 0x2Fu, 0x79u, 0xC5u, 0x00u}) {
        EXPECT_TRUE(app.KeyDownEvent(vk));
        EXPECT_TRUE(app.KeyUpEvent(vk));
    }
    EXPECT_EQ(std::memcmp(&before, &Input(), sizeof before), 0);
}

TEST_F(AppEvents, StylusEventsSetTheirFlagAndPointOnly) {
    app.StylusDownEvent(1, Point(10, 20));
    app.StylusMoveEvent(1, Point(11, 21));
    app.StylusUpEvent(0, Point(12, 22));
    EXPECT_EQ(Input().stylusDown, 1);
    EXPECT_EQ(Input().stylusDownPos.x, 10);
    EXPECT_EQ(Input().stylusDownPos.y, 20);
    EXPECT_EQ(Input().stylusMoved, 1);
    EXPECT_EQ(Input().stylusMovePos.x, 11);
    EXPECT_EQ(Input().stylusUp, 1);
    EXPECT_EQ(Input().stylusUpPos.y, 22);

    Input().stylusDown = 0;
    app.StylusMoveEvent(1, Point(5, 6));
    EXPECT_EQ(Input().stylusDown, 0) << "nothing here clears or sets the other flags";
    EXPECT_EQ(Input().stylusUp, 1);
}

TEST(AppInputState, ClearFlagsKeepsTheStylusPoints) {
    InputState input;
    for (int i = 0; i < kKeySlotCount; ++i) {
        input.held[i] = 1;
        input.released[i] = 1;
    }
    input.stylusDown = input.stylusUp = input.stylusMoved = 1;
    input.stylusDownPos = Point(1, 2);
    input.stylusUpPos = Point(3, 4);
    input.stylusMovePos = Point(5, 6);
    input.ClearFlags();
    for (int i = 0; i < kKeySlotCount; ++i) {
        EXPECT_EQ(input.held[i], 0) << i;
        EXPECT_EQ(input.released[i], 0) << i;
    }
    EXPECT_EQ(input.stylusDown + input.stylusUp + input.stylusMoved, 0);
    EXPECT_EQ(input.stylusDownPos.y, 2);
    EXPECT_EQ(input.stylusUpPos.x, 3);
    EXPECT_EQ(input.stylusMovePos.y, 6);
}

}  // namespace
