// Keys and buttons to key slots through the bindings, stylus points from
// window messages, and the input flags and text written by the application
// object's event handlers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/GameApp.h"
#include "context/GameContext.h"
#include "context/InputState.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "settings/Bindings.h"

namespace {

using namespace platform;

// Without a settings file every key does what it did before keys could be
// bound: the defaults plus the fixed keys.
TEST(AppKeyMapping, DefaultBindingsRaiseTheirSlots) {
    const Bindings bindings = Bindings::Defaults();
    struct Case {
        const char* what;
        uint32_t key;
        int slot;
    };
    // A slot of -1 means that the key plays nothing. The digits are worked out from a base code:
    // the keypad counts from VkKeypad1, so keypad 8 is VkKeypad1 + 7, while keypad 0 has a code of
    // its own.
    const Case keys[] = {
        {"up arrow", VkUp, KeyUp},
        {"W", VkW, KeyUp},
        {"down arrow", VkDown, KeyDown},
        {"S", VkS, KeyDown},
        {"left arrow", VkLeft, KeyLeft},
        {"A", VkA, KeyLeft},
        {"right arrow", VkRight, KeyRight},
        {"D", VkD, KeyRight},
        {"Return", VkReturn, KeyStart},
        {"keypad Enter", VkKeypadEnter, KeyStart},
        {"Escape", VkEscape, KeyA},
        {"X", VkX, KeyB},
        {"Z", VkZ, KeyC},
        {"left Ctrl", VkLeftCtrl, KeyC},
        {"Space", VkSpace, KeyApp4},
        {"0", VkDigit0, KeyDigit0},
        {"keypad 0", VkKeypad0, KeyDigit0},
        {"1", VkDigit0 + 1, KeyDigit0 + 1},
        {"keypad 1", VkKeypad1, KeyDigit0 + 1},
        {"8", VkDigit0 + 8, KeyDigit0 + 8},
        {"keypad 8", VkKeypad1 + 7, KeyDigit0 + 8},
        {"9", VkDigit0 + 9, KeyDigit9},
        {"keypad 9", VkKeypad1 + 8, KeyDigit9},
        {"F8", VkF8, KeyF8},
        {"F9", VkF9, KeyF9},
        {"Q", VkQ, -1},
        {"F10", VkF1 + 9, -1},
        {"right Ctrl", VkRightCtrl, -1},
        {"no key", VkNone, -1},
    };
    for (const Case& c : keys) {
        EXPECT_EQ(bindings.SlotForKey(c.key), c.slot) << c.what;
    }
    // The same struct serves for buttons: its key field holds a button code here, which must go to
    // SlotForButton and not to SlotForKey.
    const Case buttons[] = {
        {"d-pad up", PadUp, KeyUp},
        {"d-pad down", PadDown, KeyDown},
        {"d-pad left", PadLeft, KeyLeft},
        {"d-pad right", PadRight, KeyRight},
        {"A", PadA, KeyStart},
        {"B", PadB, KeyB},
        {"X", PadX, KeyC},
        {"Start", PadStart, KeyA},
        {"Y", PadY, -1},
        {"Back", PadBack, -1},
        {"no button", PadButtonCount, -1},
    };
    for (const Case& c : buttons) {
        EXPECT_EQ(bindings.SlotForButton(c.key), c.slot) << c.what;
    }
}

TEST(AppKeyMapping, ABoundKeyWinsOverAFixedOne) {
    Bindings bindings = Bindings::Defaults();
    // By default Space gives KeyApp4 and Z gives KeyC. Binding Space to Fire moves it to KeyC and
    // replaces the earlier keys of that action rather than adding to them.
    bindings.Bind(GameKeyFire, BindKeyboard, VkSpace);
    EXPECT_EQ(bindings.SlotForKey(VkSpace), KeyC);
    EXPECT_EQ(bindings.SlotForKey(VkZ), -1) << "Fire's old keys are free now";
}

TEST(AppStylusPoint, UnpacksUnsignedAndHalvesWithPixelDoubling) {
    struct Case {
        int x, y;
        bool doubling;
        int expectedX, expectedY;
    };
    // Halving rounds down: 303 becomes 151 and 319 becomes 159. The 65535 rows show that a
    // coordinate is read as 16 unsigned bits; read as signed it would come back as -1.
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

// Calls the event handlers of a GameApp directly, with no message queue between, and reads the
// flags they leave in the context's InputState. No frame runs between the calls, so a test clears
// a flag by hand where a screen or a change of screen would have done so.
class AppEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // The headless machine is shared by the whole process, so it is reset before Init, and
        // again in TearDown for the next test.
        platform::headless::Reset();
        ASSERT_TRUE(app.Init());
    }
    void TearDown() override { platform::headless::Reset(); }

    InputState& Input() { return app.Game()->input; }

    GameApp app;
};

TEST_F(AppEvents, RepeatSetsHeldOnlyAndEachReleaseSetsReleasedOnce) {
    app.KeyDownEvent(VkReturn);
    EXPECT_EQ(Input().held[KeyStart], 1);
    EXPECT_EQ(Input().released[KeyStart], 0);

    Input().held[KeyStart] = 0;  // as if cleared by a change of screen
    app.KeyDownEvent(VkReturn);  // key repeat
    // Each key down raises held again, not just the first, so a key kept down across a clearing
    // counts as held from its next repeat on.
    EXPECT_EQ(Input().held[KeyStart], 1);
    EXPECT_EQ(Input().released[KeyStart], 0);

    app.KeyUpEvent(VkReturn);
    EXPECT_EQ(Input().held[KeyStart], 0);
    EXPECT_EQ(Input().released[KeyStart], 1);

    Input().released[KeyStart] = 0;  // the screen consumed it
    app.KeyDownEvent(VkReturn);
    EXPECT_EQ(Input().released[KeyStart], 0);
    app.KeyUpEvent(VkReturn);
    EXPECT_EQ(Input().released[KeyStart], 1);
}

TEST_F(AppEvents, UnmappedKeysAndUnheardReleasesChangeNoFlag) {
    InputState before;
    // Copies and compares the raw bytes, so a change in whichever field shows up without naming
    // the fields. A plain assignment need not carry over padding bytes, which memcmp would then
    // compare.
    std::memcpy(&before, &Input(), sizeof before);
    // The casts give the braced list a single element type, which the loop needs.
    for (uint32_t vk : {static_cast<uint32_t>(VkQ), static_cast<uint32_t>(VkRightCtrl), 0u}) {
        EXPECT_TRUE(app.KeyDownEvent(vk));
        EXPECT_TRUE(app.KeyUpEvent(vk));
    }
    EXPECT_TRUE(app.ButtonDownEvent(PadY));
    EXPECT_TRUE(app.ButtonUpEvent(PadY));
    // Releases of keys and buttons that never went down here.
    EXPECT_TRUE(app.KeyUpEvent(VkReturn));
    // Return and this button both play KeyStart, so either release would show if the handlers did
    // not ask for an earlier press.
    EXPECT_TRUE(app.ButtonUpEvent(PadA));
    EXPECT_EQ(std::memcmp(&before, &Input(), sizeof before), 0);
}

// W and the up arrow, or a key and a button, on one slot: the slot is
// released when the last of them lets go.
TEST_F(AppEvents, ASlotHeldTwiceIsReleasedByTheLastInput) {
    app.KeyDownEvent(VkW);
    app.KeyDownEvent(VkUp);
    app.ButtonDownEvent(PadUp);
    app.KeyUpEvent(VkW);
    app.ButtonUpEvent(PadUp);
    // Two of the three inputs have let go, but the up arrow still holds the slot. A handler that
    // cleared it on the first release would stop the movement too early.
    EXPECT_EQ(Input().held[KeyUp], 1);
    EXPECT_EQ(Input().released[KeyUp], 0);
    app.KeyUpEvent(VkUp);
    EXPECT_EQ(Input().held[KeyUp], 0);
    EXPECT_EQ(Input().released[KeyUp], 1);
}

TEST_F(AppEvents, KeysHeldWhileTheFocusLeavesAreLetGoWithoutARelease) {
    app.KeyDownEvent(VkReturn);
    app.ButtonDownEvent(PadB);
    // Losing the focus clears held without raising released, so a screen does not take it for a
    // finished key press. The presses are forgotten as well, which is why the key up and button up
    // after the return raise nothing.
    app.FocusChanged(false);
    EXPECT_EQ(Input().held[KeyStart], 0);
    EXPECT_EQ(Input().held[KeyB], 0);
    app.FocusChanged(true);
    app.KeyUpEvent(VkReturn);
    app.ButtonUpEvent(PadB);
    EXPECT_EQ(Input().released[KeyStart], 0);
    EXPECT_EQ(Input().released[KeyB], 0);
    // Pressed again after the focus came back, the key counts as usual.
    app.KeyDownEvent(VkReturn);
    app.KeyUpEvent(VkReturn);
    EXPECT_EQ(Input().released[KeyStart], 1);
}

// A binding changed while a key is down releases the slot it pressed.
TEST_F(AppEvents, AReleaseGoesToTheSlotThePressRaised) {
    // The press raises KeyC. After the new binding a fresh lookup of Z would lead to KeyB, so the
    // release has to go by the slot remembered at the press; otherwise KeyC would stay held.
    app.KeyDownEvent(VkZ);
    app.Game()->settings.bindings.Bind(GameKeyBomb, BindKeyboard, VkZ);
    app.KeyUpEvent(VkZ);
    EXPECT_EQ(Input().released[KeyC], 1);
    EXPECT_EQ(Input().released[KeyB], 0);
}

TEST_F(AppEvents, WhileTextIsReadKeysThatTypeAreText) {
    Input().textInput = 1;
    const std::string typed = "Ace 7";
    for (char c : typed) {
        // A letter's key code is made from its lower-case form, while CharEvent gets the character
        // as typed: 'A' goes in as key 'a' and text 'A'. The space and '7' are the same in both.
        const uint32_t key = static_cast<uint32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        app.KeyDownEvent(key);
        app.CharEvent(static_cast<uint32_t>(c));
        app.KeyUpEvent(key);
    }
    // Backspace and Return arrive as keys only, without a CharEvent, yet each must add its own
    // mark to the text.
    app.KeyDownEvent(VkBackspace);
    app.KeyDownEvent(VkReturn);
    app.KeyUpEvent(VkReturn);
    app.CharEvent(0x7F);  // not printable
    // The length is passed explicitly, so the comparison does not rely on a terminator after the
    // text.
    EXPECT_EQ(std::string(Input().text, static_cast<size_t>(Input().textLength)),
              std::string("Ace 7") + kTextErase + kTextEnter);
    EXPECT_EQ(Input().released[KeyLeft], 0) << "A is a letter here, not left";
    EXPECT_EQ(Input().released[KeyStart], 0) << "Return ends the text instead";
    EXPECT_EQ(Input().released[KeyDigit0 + 7], 0);
    // Keys that type nothing and the controller still play their slots.
    app.KeyDownEvent(VkDown);
    app.KeyUpEvent(VkDown);
    // This button plays the same slot as Return. It still raises KeyStart in text mode, because
    // only keys that type are turned into text.
    app.ButtonDownEvent(PadA);
    app.ButtonUpEvent(PadA);
    EXPECT_EQ(Input().released[KeyDown], 1);
    EXPECT_EQ(Input().released[KeyStart], 1);

    Input().textInput = 0;
    // Emptied by hand, so that the zero below can only mean that 'x' was not added.
    Input().textLength = 0;
    app.CharEvent('x');
    EXPECT_EQ(Input().textLength, 0) << "text is kept only while it is read";
}

TEST_F(AppEvents, TextBeyondTheCapacityIsDropped) {
    Input().textInput = 1;
    // Goes five characters past the capacity; the length must stop at the limit instead of
    // counting on.
    for (int i = 0; i < kTextCapacity + 5; ++i) {
        app.CharEvent('a');
    }
    EXPECT_EQ(Input().textLength, kTextCapacity);
}

TEST_F(AppEvents, ACaughtPressRaisesNothing) {
    // One request catches one press, of a key or a button: the handler clears catchNext and stores
    // the kind and code instead of raising a slot. Pad Y has no slot by default, so unbound inputs
    // can be caught too.
    Input().catchNext = 1;
    app.ButtonDownEvent(PadY);
    EXPECT_EQ(Input().catchNext, 0);
    EXPECT_EQ(Input().caughtKind, CaughtButton);
    EXPECT_EQ(Input().caughtCode, static_cast<uint32_t>(PadY));

    // Return does have a slot, so a press that slipped through would show in KeyStart. By the time
    // of the repeat catchNext is already 0, so the handler must still know the key as caught until
    // it is let go.
    Input().catchNext = 1;
    app.KeyDownEvent(VkReturn);
    app.KeyDownEvent(VkReturn);  // a repeat after the catch
    app.KeyUpEvent(VkReturn);
    EXPECT_EQ(Input().caughtKind, CaughtKey);
    EXPECT_EQ(Input().caughtCode, static_cast<uint32_t>(VkReturn));
    EXPECT_EQ(Input().held[KeyStart], 0);
    EXPECT_EQ(Input().released[KeyStart], 0);
}

TEST_F(AppEvents, StylusEventsSetTheirFlagAndPointOnly) {
    // The three kinds of event have separate flags and points, so a touch, a move and a lift that
    // arrive before the same update are all kept.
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
    // A second move replaces the move point only. The cleared stylusDown stays 0 and stylusUp
    // stays 1, since clearing is left to whoever reads the flags.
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
    // The six coordinates all differ, so points that were swapped or overwritten would fail the
    // checks at the end.
    input.stylusDownPos = Point(1, 2);
    input.stylusUpPos = Point(3, 4);
    input.stylusMovePos = Point(5, 6);
    // Typed text and a caught press are one-time input like the flags and go with them, whereas
    // textInput is a mode and has to survive.
    input.textLength = 3;
    input.caughtKind = CaughtKey;
    input.textInput = 1;
    input.ClearFlags();
    EXPECT_EQ(input.textLength, 0);
    EXPECT_EQ(input.caughtKind, CaughtNothing);
    EXPECT_EQ(input.textInput, 1) << "the mode belongs to the screen";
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
