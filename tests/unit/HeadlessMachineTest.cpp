// The headless machine: message queue, window behaviour, frame buffer,
// virtual clock and calendar, program path and frame snapshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/TestScratch.h"
#include "platform/Platform.h"
#include "platform/headless/Headless.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using namespace platform;

// Every test here drives the platform through its free functions and then looks at two records of
// what happened. Messages sit in the machine's queue until Drain, or a test's own PeekMessage
// loop, dispatches them, and RecordingProc then appends each one to this list. Drain's return
// value therefore shows what was queued, and this list shows what reached the window procedure.
// Both the machine and this list outlive a single test, so the fixture resets them before each
// one.
std::vector<Message> received;

// Logs the message first, then answers it. MsgCommand goes on to DefaultWindowProc because that is
// where a close request turns into MsgDestroy; swallowing it here would end the close sequence
// after one message.
intptr_t RecordingProc(Window window, uint32_t code, uintptr_t wParam, intptr_t lParam) {
    received.push_back(Message{window, code, wParam, lParam});
    if (code == MsgCommand) {
        return DefaultWindowProc(window, code, wParam, lParam);
    }
    // A value unlike the 0 that DispatchMessage gives for a message without a window, so a test
    // can tell whether the procedure really ran.
    return 7;
}

class HeadlessMachine : public ::testing::Test {
protected:
    void SetUp() override {
        // The machine is shared by the whole process, and a window left over from an earlier test
        // would make MakeWindow return null.
        headless::Reset();
        received.clear();
    }
    void TearDown() override { headless::Reset(); }

    // Works once per Reset, because a second window is refused while the first exists. The window
    // is created but not shown, so no size or activate message is queued yet.
    Window MakeWindow() { return CreateGameWindow("Class", "Title", 240, 320, RecordingProc); }

    // Dispatches everything queued; returns the codes in order.
    std::vector<uint32_t> Drain() {
        std::vector<uint32_t> codes;
        Message message;
        // Messages posted while dispatching are picked up by the same loop: a queued MsgCommand
        // yields MsgDestroy in the same Drain.
        while (PeekMessage(&message)) {
            codes.push_back(message.code);
            DispatchMessage(message);
        }
        return codes;
    }
};

TEST_F(HeadlessMachine, ShowingTheWindowSizesAndActivatesIt) {
    Window window = MakeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(headless::WindowExists());
    EXPECT_FALSE(headless::WindowShown());
    EXPECT_EQ(CreateGameWindow("Class", "Title", 240, 320, RecordingProc), nullptr)
        << "there is only one window";

    ShowGameWindow(window);
    EXPECT_TRUE(headless::WindowShown());
    // Showing only queues the two messages. The size has to come before the activation, and
    // neither has reached the procedure until this Drain.
    EXPECT_EQ(Drain(), (std::vector<uint32_t>{MsgSize, MsgActivate}));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].wParam, SizeRestored);
    EXPECT_EQ(received[0].lParam, PackPoint(240, 320));
    // The activation flag is the low 16 bits of wParam, so the upper half is masked off before
    // comparing.
    EXPECT_EQ(received[1].wParam & 0xFFFF, 1u);

    ClientRect rect = GetClientRect(window);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 240);
    EXPECT_EQ(rect.bottom, 320);
}

TEST_F(HeadlessMachine, InjectedInputArrivesInOrderAtTheWindowProcedure) {
    Window window = MakeWindow();
    // PressKey and Tap each queue two messages, down and then up, which makes six in all with the
    // move and the raw message.
    headless::PressKey(VkX);
    headless::Tap(201, 303);
    headless::PostStylusMove(3, 4);
    headless::PostRawMessage(0x1234, 5, 6);

    Message message;
    // The first message is taken by hand to see its window and the procedure's result. Drain below
    // therefore starts at MsgKeyUp, while the received list still holds all six.
    ASSERT_TRUE(PeekMessage(&message));
    EXPECT_EQ(message.window, window);
    EXPECT_EQ(DispatchMessage(message), 7) << "the procedure's result is returned";
    EXPECT_EQ(Drain(), (std::vector<uint32_t>{MsgKeyUp, MsgLButtonDown, MsgLButtonUp, MsgMouseMove,
                                              0x1234}));
    ASSERT_EQ(received.size(), 6u);
    EXPECT_EQ(received[0].code, MsgKeyDown);
    EXPECT_EQ(received[0].wParam, VkX);
    EXPECT_EQ(received[2].lParam, PackPoint(201, 303));
    EXPECT_EQ(received[5].wParam, 5u);
    EXPECT_EQ(received[5].lParam, 6);
    EXPECT_FALSE(PeekMessage(&message));
}

// Typed text comes as a keyboard types it: the key goes down, the
// character follows only while text input is on, the key comes up.
TEST_F(HeadlessMachine, ButtonsAndTypedTextArriveAsTheSdlBackendSendsThem) {
    // The window stays hidden on purpose: showing it would put MsgSize and MsgActivate in front of
    // the expected list.
    MakeWindow();
    headless::PressButton(PadStart);
    // Text input is still off here, so the letter gives a key down and a key up with no MsgChar
    // between them.
    headless::TypeText("A");
    SetTextInput(true);
    EXPECT_TRUE(headless::TextInputOn());
    headless::TypeText("b\t7");  // the tab types nothing
    Drain();
    struct Heard {
        uint32_t code;
        uintptr_t wParam;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    for (const Message& m : received) {
        heard.push_back({m.code, m.wParam});
    }
    // Two entries for the button, two for the A, three each for b and 7, and none for the tab: ten
    // in all. The comparison covers the order as well as the content.
    const std::vector<Heard> expected = {
        {MsgPadButtonDown, PadStart},
        {MsgPadButtonUp, PadStart},
        {MsgKeyDown, VkA},
        {MsgKeyUp, VkA},
        {MsgKeyDown, 'b'},
        {MsgChar, 'b'},
        {MsgKeyUp, 'b'},
        {MsgKeyDown, '7'},
        {MsgChar, '7'},
        {MsgKeyUp, '7'},
    };
    EXPECT_TRUE(heard == expected);
}

TEST_F(HeadlessMachine, KeysAndButtonsAreNamedAsSdlNamesThem) {
    struct Case {
        uint32_t key;
        const char* name;
    };
    // Each pair is looked up in both directions, so a name that is shown for a key can be read
    // back as the same key.
    for (const Case c : {Case{VkReturn, "Return"}, Case{VkLeftCtrl, "Left Ctrl"}, Case{VkW, "W"},
                         Case{VkKeypad1, "Keypad 1"}, Case{VkSpace, "Space"}, Case{',', ","}}) {
        EXPECT_EQ(KeyName(c.key), c.name);
        EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
    }
    EXPECT_EQ(KeyFromName("keypad enter"), static_cast<uint32_t>(VkKeypadEnter)) << "any case";
    EXPECT_EQ(KeyFromName("w"), static_cast<uint32_t>(VkW));
    EXPECT_EQ(KeyFromName(""), static_cast<uint32_t>(VkNone));
    // Apart from case, the whole name has to match; a trailing space is enough to give VkNone. In
    // the other direction an unknown key code has an empty name.
    EXPECT_EQ(KeyFromName("Return "), static_cast<uint32_t>(VkNone));
    EXPECT_EQ(KeyName(0x40001234), "");
    EXPECT_EQ(ButtonName(PadUp), "dpup");
    EXPECT_EQ(ButtonFromName("START"), static_cast<uint32_t>(PadStart));
    // Buttons report an unknown name as PadButtonCount, not as VkNone as keys do, so callers have
    // to test for a different value.
    EXPECT_EQ(ButtonFromName("z"), static_cast<uint32_t>(PadButtonCount));
}

TEST_F(HeadlessMachine, TheWindowModesAreRememberedForTheWindowOnly) {
    // Without a window both calls leave the state as it was: fullscreen off and scale 0. They have
    // to be repeated once the window exists.
    SetFullscreen(true);
    SetWindowScale(2);
    EXPECT_FALSE(headless::FullscreenOn()) << "no window yet";
    EXPECT_EQ(headless::WindowScale(), 0);
    MakeWindow();
    SetFullscreen(true);
    SetWindowScale(2);
    EXPECT_TRUE(IsFullscreen());
    EXPECT_EQ(headless::WindowScale(), 2);
    EXPECT_EQ(LargestWindowScale(), headless::kLargestWindowScale);
    headless::Reset();
    EXPECT_FALSE(headless::FullscreenOn());
    EXPECT_FALSE(headless::TextInputOn());
}

TEST_F(HeadlessMachine, CloseRequestBecomesDestroyThroughTheDefaultProcedure) {
    MakeWindow();
    headless::PostClose();
    // PostClose queues just MsgCommand. MsgDestroy appears because RecordingProc hands the command
    // to DefaultWindowProc while Drain is still looping.
    EXPECT_EQ(Drain(), (std::vector<uint32_t>{MsgCommand, MsgDestroy}));
    EXPECT_EQ(received[0].wParam & 0xFFFF, CommandClose);
}

TEST_F(HeadlessMachine, WaitingOnAnEmptyQueueQuitsInsteadOfBlocking) {
    MakeWindow();
    PostQuitMessage(3);
    headless::PostKeyDown(VkUp);
    Message message;
    // WaitMessage returns false for a quit message but still fills it in, with the exit code in
    // wParam. The quit does not discard what was queued behind it, so the key is delivered by the
    // next call.
    EXPECT_FALSE(WaitMessage(&message));
    EXPECT_EQ(message.code, MsgQuit);
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_TRUE(WaitMessage(&message));
    EXPECT_EQ(message.code, MsgKeyDown);

    // Now the queue is empty. Nothing else could post a message, so the wait makes up a quit with
    // code 0; blocking would hang the test run.
    EXPECT_FALSE(WaitMessage(&message));
    EXPECT_EQ(message.code, MsgQuit);
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_EQ(DispatchMessage(message), 0) << "a quit message has no window";
}

TEST_F(HeadlessMachine, DestroyedWindowGetsNoMoreMessages) {
    Window window = MakeWindow();
    headless::PostKeyDown(VkUp);
    PostQuitMessage(0);
    DestroyGameWindow(window);
    EXPECT_FALSE(headless::WindowExists());
    // Destroying the window drops the key message addressed to it. The quit message belongs to no
    // window and survives.
    EXPECT_EQ(Drain(), (std::vector<uint32_t>{MsgQuit})) << "only the thread message is left";
    EXPECT_TRUE(received.empty());
    // A destroyed window's handle may still be asked for its rectangle, which is then empty.
    EXPECT_EQ(GetClientRect(window).right, 0);
}

TEST_F(HeadlessMachine, InputOpensAndTheScreenIsTheHandheldsOwn) {
    EXPECT_TRUE(OpenInput());
    EXPECT_FALSE(FindAndActivateRunningInstance("KestromClassGame", "Zarnoth"));
    EXPECT_EQ(ScreenWidth(), 240);
    EXPECT_EQ(ScreenHeight(), 320);
}

TEST_F(HeadlessMachine, EndDrawPresentsOnlyABegunFrame) {
    EXPECT_EQ(BeginDraw(), nullptr) << "no display before it is opened";
    Window window = MakeWindow();
    ASSERT_TRUE(OpenDisplay(window));
    DisplayProperties properties = GetDisplayProperties();
    EXPECT_EQ(properties.cxWidth, 240u);
    EXPECT_EQ(properties.cyHeight, 320u);
    // Pitches are in bytes: 2 for a 16-bit pixel and 240 * 2 = 480 for a row.
    EXPECT_EQ(properties.cbxPitch, 2);
    EXPECT_EQ(properties.cbyPitch, 480);
    EXPECT_EQ(properties.cBPP, 16u);
    EXPECT_EQ(properties.ffFormat, FormatRgb565);

    auto* pixels = static_cast<uint16_t*>(BeginDraw());
    ASSERT_NE(pixels, nullptr);
    // The buffer is indexed in pixels, 240 to a row, so 240 * 319 + 5 is x 5 in the last row. The
    // three values are pure red, green and blue in RGB565.
    pixels[0] = 0xF800;
    pixels[239] = 0x07E0;
    pixels[240 * 319 + 5] = 0x001F;
    EXPECT_EQ(headless::FramePixel(0, 0), 0) << "nothing shows before EndDraw";
    EndDraw();
    EXPECT_EQ(headless::FramesPresented(), 1);
    EXPECT_EQ(headless::FramePixel(0, 0), 0xF800);
    EXPECT_EQ(headless::FramePixel(239, 0), 0x07E0);
    EXPECT_EQ(headless::FramePixel(5, 319), 0x001F);
    EXPECT_EQ(headless::FramePixels()[240 * 319 + 5], 0x001F);
    EXPECT_EQ(headless::FramePixel(240, 0), 0) << "outside the frame";
    EXPECT_EQ(headless::FramePixel(-1, 5), 0);

    // Neither call has a matching BeginDraw: the first follows a finished frame, the second a
    // closed display.
    EndDraw();
    CloseDisplay();
    EndDraw();
    EXPECT_EQ(headless::FramesPresented(), 1) << "stray EndDraw calls present nothing";
    EXPECT_EQ(BeginDraw(), nullptr);
}

TEST_F(HeadlessMachine, ClockIsVirtualAndWrapsAt32Bits) {
    EXPECT_EQ(GetTickCount(), 0u);
    headless::AdvanceClock(16);
    headless::AdvanceClock(17);
    EXPECT_EQ(GetTickCount(), 33u);
    // Adding 0xFFFFFFFF to 33 gives 2^32 + 32, which wraps to 32. Code that measures time must
    // therefore subtract ticks as unsigned values.
    headless::AdvanceClock(0xFFFFFFFFu);
    EXPECT_EQ(GetTickCount(), 32u);
}

TEST_F(HeadlessMachine, LocalTimeRunsWithTheClock) {
    // A fresh machine starts at noon on a fixed day, whatever the host's clock says, so results
    // can be repeated.
    LocalTime fresh = GetLocalTime();
    EXPECT_EQ(fresh.year, 2026);
    EXPECT_EQ(fresh.month, 12);
    EXPECT_EQ(fresh.day, 18);
    EXPECT_EQ(fresh.hour, 12);
    EXPECT_EQ(fresh.minute, 0);
    EXPECT_EQ(fresh.second, 0);

    struct Case {
        LocalTime start;
        uint32_t advanceMs;
        LocalTime expected;
    };
    // The first case stays just short of a full second; the others carry through minute, hour,
    // day, month and year. February ends on the 29th in 2024 and on the 28th in 2025, and 30 s
    // plus 45 s lands 15 s into the new year.
    const Case cases[] = {
        {{2003, 8, 4, 9, 5, 7}, 999, {2003, 8, 4, 9, 5, 7}},
        {{2003, 8, 4, 23, 59, 59}, 1000, {2003, 8, 5, 0, 0, 0}},
        {{2024, 2, 28, 23, 59, 59}, 1000, {2024, 2, 29, 0, 0, 0}},
        {{2025, 2, 28, 23, 59, 59}, 1000, {2025, 3, 1, 0, 0, 0}},
        {{2026, 12, 31, 23, 59, 30}, 45000, {2027, 1, 1, 0, 0, 15}},
    };
    for (const Case& c : cases) {
        // The tick count keeps growing from case to case, so the calendar has to count from the
        // moment it is set. Counted from tick 0, the last case would be about 4 s late.
        headless::SetLocalTime(c.start);
        headless::AdvanceClock(c.advanceMs);
        LocalTime now = GetLocalTime();
        EXPECT_EQ(now.year, c.expected.year);
        EXPECT_EQ(now.month, c.expected.month);
        EXPECT_EQ(now.day, c.expected.day);
        EXPECT_EQ(now.hour, c.expected.hour);
        EXPECT_EQ(now.minute, c.expected.minute);
        EXPECT_EQ(now.second, c.expected.second)
            << c.start.year << "-" << c.start.month << "-" << c.start.day;
    }
}

TEST_F(HeadlessMachine, ModuleFileNameUsesBackslashes) {
    EXPECT_EQ(ModuleFileName(), "\\nonexistent\\zarnoth");
    headless::SetModuleFileName("/home/me/zarnoth/zarnoth");
    EXPECT_EQ(ModuleFileName(), "\\home\\me\\zarnoth\\zarnoth");
}

TEST_F(HeadlessMachine, ResetGivesAFreshMachine) {
    Window window = MakeWindow();
    // The two messages this queues are left undispatched, so the empty queue after Reset proves
    // that pending messages are dropped too.
    ShowGameWindow(window);
    OpenDisplay(window);
    BeginDraw();
    EndDraw();
    headless::AdvanceClock(500);
    headless::SetModuleFileName("/somewhere/else");
    headless::SetLocalTime({2000, 1, 1, 0, 0, 0});

    headless::Reset();
    EXPECT_FALSE(headless::WindowExists());
    Message message;
    EXPECT_FALSE(PeekMessage(&message));
    EXPECT_EQ(GetTickCount(), 0u);
    EXPECT_EQ(GetLocalTime().year, 2026);
    EXPECT_EQ(headless::FramesPresented(), 0);
    EXPECT_EQ(BeginDraw(), nullptr);
    EXPECT_EQ(ModuleFileName(), "\\nonexistent\\zarnoth");
}

TEST_F(HeadlessMachine, SavedPngHoldsTheFrameAtEightBitsPerChannel) {
    Window window = MakeWindow();
    OpenDisplay(window);
    auto* pixels = static_cast<uint16_t*>(BeginDraw());
    pixels[0] = 0xFFFF;
    pixels[1] = 0xF800;
    // Green is 32 of 63 and blue 16 of 31. Widened to the full 0 to 255 range they become 130 and
    // 132; a bare shift would give 128 for both, and white would not reach 255.
    pixels[240 * 10 + 2] = 0x0410;  // half green, half blue
    EndDraw();

    const kit::ScratchFolder scratch(kit::TestScratch("headless_frame"));
    ASSERT_TRUE(scratch.Made()) << scratch.Error();
    const std::string path = scratch.Folder() + "frame.png";
    ASSERT_TRUE(headless::SaveFramePng(path));
    int width = 0, height = 0, channels = 0;
    // Asks for three channels whatever the file holds, which is what the index arithmetic in the
    // lambda below depends on.
    unsigned char* image = stbi_load(path.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 320);
    auto at = [&](int x, int y, int c) { return image[(y * 240 + x) * 3 + c]; };
    EXPECT_EQ(at(0, 0, 0), 255);
    EXPECT_EQ(at(0, 0, 1), 255);
    EXPECT_EQ(at(0, 0, 2), 255);
    EXPECT_EQ(at(1, 0, 0), 255);
    EXPECT_EQ(at(1, 0, 1), 0);
    EXPECT_EQ(at(2, 10, 0), 0);
    EXPECT_EQ(at(2, 10, 1), 130);
    EXPECT_EQ(at(2, 10, 2), 132);
    EXPECT_EQ(at(3, 3, 0), 0);
    // The checks since the load are EXPECTs, which carry on after a failure, so the image is freed
    // in any case.
    stbi_image_free(image);

    // Saving reports a folder that does not exist by returning false.
    EXPECT_FALSE(headless::SaveFramePng("/nonexistent/folder/frame.png"));
}

}  // namespace
