// The SDL backend as the game sees it, on SDL's offscreen video driver:
// SDL events go in, window messages come out of the queue to the window
// procedure; the display, the clock and the program path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/common/KeyNames.h"
#include "platform/sdl/SdlBackend.h"

namespace platform {
namespace {

// Feeds made-up SDL events to the backend and checks the window messages that come back. A test
// pushes events with the fixture's helpers, then Drain pumps the queue through PeekMessage and
// DispatchMessage, which calls RecordingProc, and that appends to this list. Drain empties the
// list first, so a test sees just what came since the last drain. The fixture creates one game
// window before each of its tests and destroys it afterwards; the name and clock tests need no
// window and go without the fixture.
std::vector<Message> received;

// Handles everything itself and never calls DefaultWindowProc, so a close command is only
// recorded. That keeps the window alive for the checks that follow a close event.
intptr_t RecordingProc(Window window, uint32_t code, uintptr_t wParam, intptr_t lParam) {
    received.push_back(Message{window, code, wParam, lParam});
    return 0;
}

class SdlBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // These are set before the window is created because SDL reads them while starting its
        // video and renderer. The last argument, 0, leaves a value already in the environment
        // alone, so a driver chosen outside wins.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
        received.clear();
        window = CreateGameWindow("ZarnothTest", "Zarnoth", 240, 320, RecordingProc);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        CloseInput();
        // Only one game window can exist at a time, so this one has to go before the next test's
        // SetUp asks for its own.
        DestroyGameWindow(window);
    }

    // Every queued message, dispatched to the window procedure in order.
    std::vector<Message> Drain() {
        received.clear();
        Message message;
        // PeekMessage also makes the backend take in the waiting SDL events, so effects such as a
        // fullscreen switch or a newly opened controller can be checked only after a drain. The
        // loop ends when nothing is left.
        while (PeekMessage(&message)) {
            DispatchMessage(message);
        }
        return received;
    }
    // The messages of one code.
    std::vector<Message> DrainCode(uint32_t code) {
        // Messages of other codes are lost, as Drain has already taken them off the queue; a
        // second call for another code would not find them.
        std::vector<Message> picked;
        for (const Message& m : Drain()) {
            if (m.code == code) {
                picked.push_back(m);
            }
        }
        return picked;
    }

    // The event carries the game window's id, since events of other windows are ignored, and the
    // key symbol is derived from the scancode so that the two agree. A failed ASSERT leaves only
    // this helper, not the calling test.
    void PushKey(uint32_t type, SDL_Scancode scancode, bool repeat = false) {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        event.key.windowID = SDL_GetWindowID(window->sdlWindow);
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative value on error.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void PushText(const char* text) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(window->sdlWindow);
        // The event holds its text in a fixed array, and a longer string would be cut to fit, so
        // test strings have to be short.
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void PushWindowEvent(uint8_t what, uint32_t windowId = 0) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_WINDOWEVENT;
        // Zero can stand for the game's window because SDL never gives a window the id 0.
        event.window.windowID = windowId != 0 ? windowId : SDL_GetWindowID(window->sdlWindow);
        event.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // The position is in window coordinates, not in the game's client pixels; a caller that wants
    // a certain client pixel has to scale and offset it first.
    void PushButton(uint32_t type, int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        event.button.windowID = SDL_GetWindowID(window->sdlWindow);
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // Here `buttons` is a mask of the buttons held, such as SDL_BUTTON_LMASK, unlike the single
    // button number PushButton takes. Zero means the mouse is hovering.
    void PushMotion(int x, int y, uint32_t buttons) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(window->sdlWindow);
        event.motion.state = buttons;
        event.motion.x = x;
        event.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    Window window = nullptr;
};

TEST_F(SdlBackend, TheWindowIsTheHandheldScreen) {
    EXPECT_EQ(ScreenWidth(), 240);
    EXPECT_EQ(ScreenHeight(), 320);
    const ClientRect rect = GetClientRect(window);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 240);
    EXPECT_EQ(rect.bottom, 320);
    // A whole multiple of the frame, resizable, hidden until shown.
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdlWindow, &w, &h);
    EXPECT_EQ(w % 240, 0);
    // The remainder checks on either side make these divisions exact, so equal quotients mean one
    // scale both ways: 720 x 960 gives 3 and 3.
    EXPECT_EQ(w / 240, h / 320);
    EXPECT_EQ(h % 320, 0);
    const uint32_t flags = SDL_GetWindowFlags(window->sdlWindow);
    EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_NE(flags & SDL_WINDOW_HIDDEN, 0u);
    // Only one window.
    EXPECT_EQ(CreateGameWindow("ZarnothTest", "Zarnoth", 240, 320, RecordingProc), nullptr);
}

TEST_F(SdlBackend, ShowingMakesTheWindowVisibleAndActive) {
    ShowGameWindow(window);
    const std::vector<Message> messages = Drain();
    // At least two, not exactly two: showing may bring further messages, but the size has to come
    // first and the activation right after it.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0].code, MsgSize);
    EXPECT_EQ(messages[0].wParam, SizeRestored);
    EXPECT_EQ(messages[0].lParam, PackPoint(240, 320));
    EXPECT_EQ(messages[1].code, MsgActivate);
    // Only the low 16 bits are compared, since they hold the activation state; the upper half may
    // carry something else.
    EXPECT_EQ(messages[1].wParam & 0xFFFF, 1u);
    EXPECT_EQ(messages[1].window, window);
}

TEST_F(SdlBackend, WindowEventsBecomeWindowMessages) {
    ShowGameWindow(window);
    // Throws away what showing the window caused, so that each case below can demand exactly one
    // message.
    Drain();
    struct Case {
        uint8_t event;
        uint32_t code;
        uintptr_t wParam;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_SHOWN, MsgSize, SizeRestored},
        {SDL_WINDOWEVENT_RESTORED, MsgSize, SizeRestored},
        {SDL_WINDOWEVENT_MINIMIZED, MsgSize, SizeMinimized},
        {SDL_WINDOWEVENT_HIDDEN, MsgSize, SizeMinimized},
        {SDL_WINDOWEVENT_MAXIMIZED, MsgSize, SizeMaximized},
        {SDL_WINDOWEVENT_FOCUS_GAINED, MsgActivate, 1},
        {SDL_WINDOWEVENT_FOCUS_LOST, MsgActivate, 0},
        {SDL_WINDOWEVENT_EXPOSED, MsgPaint, 0},
        {SDL_WINDOWEVENT_CLOSE, MsgCommand, CommandClose},
    };
    // Each event is drained by itself, so the count of one also proves that no second message
    // comes with it, for instance a paint after a restore.
    for (const Case& c : cases) {
        PushWindowEvent(c.event);
        const std::vector<Message> messages = Drain();
        ASSERT_EQ(messages.size(), 1u) << int(c.event);
        EXPECT_EQ(messages[0].code, c.code) << int(c.event);
        EXPECT_EQ(messages[0].wParam, c.wParam) << int(c.event);
    }
    // The session ending (or a signal) closes the window the same way.
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    // A quit event names no window, yet it has to arrive as the same close command as the window's
    // own close event.
    SDL_PushEvent(&quit);
    const std::vector<Message> closing = Drain();
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(closing[0].code, MsgCommand);
    EXPECT_EQ(closing[0].wParam, CommandClose);
    // Events of some other window are not the game's.
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE, SDL_GetWindowID(window->sdlWindow) + 100);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(SdlBackend, KeysArriveByTheirKeyCodesWithRepeats) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_X);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_X, true);
    PushKey(SDL_KEYUP, SDL_SCANCODE_X);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER);
    PushKey(SDL_KEYUP, SDL_SCANCODE_KP_ENTER);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN);  // no key code: not passed on
    PushKey(SDL_KEYUP, SDL_SCANCODE_Q);          // never went down here
    const std::vector<Message> messages = Drain();
    // The auto-repeat is a second MsgKeyDown with nothing to mark it in the fields checked here.
    // Seven events go in and five messages come out: the key without a code and the key-up without
    // a key-down are dropped.
    const std::vector<std::pair<uint32_t, uintptr_t>> expected = {{MsgKeyDown, VkX},
                                                                  {MsgKeyDown, VkX},
                                                                  {MsgKeyUp, VkX},
                                                                  {MsgKeyDown, VkKeypadEnter},
                                                                  {MsgKeyUp, VkKeypadEnter}};
    ASSERT_EQ(messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(messages[i].code, expected[i].first) << i;
        EXPECT_EQ(messages[i].wParam, expected[i].second) << i;
        EXPECT_EQ(messages[i].window, window);
    }
}

// Typed text is passed on as printable ASCII; the rest of UTF-8 is not.
TEST_F(SdlBackend, TextArrivesAsPrintableCharacters) {
    SetTextInput(true);
    PushText("Ace 7");
    // The accented letter is the two bytes C3 and A9, both above the printable range, so neither
    // may turn up as a character. The tilde, 7E, is the last printable one and must still get
    // through after them.
    PushText("\xC3\xA9~");  // an e with an accent, then a tilde
    std::string typed;
    for (const Message& m : DrainCode(MsgChar)) {
        typed += static_cast<char>(m.wParam);
    }
    EXPECT_EQ(typed, "Ace 7~");
    // Switched off again so that later tests do not start with text input on.
    SetTextInput(false);
}

TEST_F(SdlBackend, LosingFocusForgetsHeldKeysWithoutKeyUps) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    // Takes the two key-downs out of the way, so the single message expected below shows that
    // neither held key, Z or left, got a key-up.
    Drain();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // SDL's own key-ups after the focus left are not heard: the game has
    // forgotten those keys as well.
    PushKey(SDL_KEYUP, SDL_SCANCODE_Z);
    const std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].code, MsgActivate);
    EXPECT_EQ(messages[0].wParam, 0u);
}

// The names are SDL's, and the headless backend's table names the keys
// and buttons alike, so a settings file reads the same on both.
TEST(SdlNames, AgreeWithTheTableOfTheHeadlessBackend) {
    for (int i = 0; i < names::kNamedKeyCount; ++i) {
        const names::NamedKey& key = names::kNamedKeys[i];
        EXPECT_EQ(KeyName(key.key), key.name);
        EXPECT_EQ(KeyFromName(key.name), key.key) << key.name;
    }
    for (uint32_t c = 0x21; c <= 0x7E; ++c) {
        EXPECT_EQ(KeyName(c), names::KeyNameFromTable(c)) << c;
        // The names are crossed on purpose: the backend looks up the table's name and the table
        // looks up the backend's, so a name written by either one is read alike by the other.
        EXPECT_EQ(KeyFromName(names::KeyNameFromTable(c)), names::KeyFromTable(KeyName(c))) << c;
    }
    for (uint32_t b = 0; b < PadButtonCount; ++b) {
        EXPECT_EQ(ButtonName(b), names::kButtonNames[b]);
        EXPECT_EQ(ButtonFromName(names::kButtonNames[b]), b);
    }
    EXPECT_EQ(KeyFromName("left ctrl"), static_cast<uint32_t>(VkLeftCtrl)) << "any case";
    EXPECT_EQ(KeyFromName("Nonsense"), static_cast<uint32_t>(VkNone));
    // A failed button lookup gives PadButtonCount, one past the last valid button, and asking for
    // the name of that value gives an empty string. The two results therefore fit together without
    // an error code.
    EXPECT_EQ(ButtonFromName("Nonsense"), static_cast<uint32_t>(PadButtonCount));
    EXPECT_EQ(ButtonName(PadButtonCount), "");
}

TEST_F(SdlBackend, F11SwitchesFullscreenAndIsNotPassedOn) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11);
    PushKey(SDL_KEYUP, SDL_SCANCODE_F11);
    // Other messages are allowed here, since changing the window may cause some; only the key
    // itself must stay hidden from the game.
    for (const Message& m : Drain()) {
        EXPECT_NE(m.code, MsgKeyDown);
        EXPECT_NE(m.code, MsgKeyUp);
    }
    // Still fullscreen after the key-up, so the switch happens on the key-down alone. The second
    // key-down below switches back.
    EXPECT_NE(SDL_GetWindowFlags(window->sdlWindow) & SDL_WINDOW_FULLSCREEN, 0u);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11);
    Drain();
    EXPECT_EQ(SDL_GetWindowFlags(window->sdlWindow) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(SdlBackend, TheGameSetsFullscreenAndTheWindowScale) {
    SetFullscreen(true);
    EXPECT_TRUE(IsFullscreen());
    SetFullscreen(false);
    EXPECT_FALSE(IsFullscreen());
    // The largest scale depends on the screen the test runs on, so the expected sizes are worked
    // out from it and not fixed.
    const int largest = LargestWindowScale();
    ASSERT_GE(largest, 1);
    struct Case {
        int asked, got;
    };
    // Zero asks for the largest scale, and a request beyond it is cut down to it. With a largest
    // scale of 3, asking for 8 gives 720 x 960.
    for (const Case c : {Case{1, 1}, Case{0, largest}, Case{largest + 5, largest}}) {
        SetWindowScale(c.asked);
        int w = 0, h = 0;
        SDL_GetWindowSize(window->sdlWindow, &w, &h);
        EXPECT_EQ(w, 240 * c.got) << "scale " << c.asked;
        EXPECT_EQ(h, 320 * c.got) << "scale " << c.asked;
    }
}

// The stylus point is in the game's 240 x 320 client pixels whatever the
// window's size, with the frame letterboxed in it; points on the bars are
// clamped to the frame's edge.
TEST_F(SdlBackend, TheMouseIsTheStylusInClientPixels) {
    struct Size {
        int w, h;
    };
    // The sizes cover scale 3 without bars, scale 2 with bars on all four sides, and scale 1.
    for (const Size size : {Size{720, 960}, Size{1000, 700}, Size{240, 320}}) {
        SDL_SetWindowSize(window->sdlWindow, size.w, size.h);
        int w = 0, h = 0;
        SDL_GetWindowSize(window->sdlWindow, &w, &h);
        // The rest relies on the exact size, and a window system may refuse one, so the test stops
        // here if it did.
        ASSERT_EQ(w, size.w);
        ASSERT_EQ(h, size.h);
        Drain();
        // The smaller quotient is the largest whole scale that fits both ways. For 1000 x 700 that
        // is min(4, 2) = 2, a frame of 480 x 640 with bars of 260 at the left and 30 at the top.
        const int scale = std::min(w / 240, h / 320);
        const int left = (w - 240 * scale) / 2, top = (h - 320 * scale) / 2;
        // Gives the middle of the scaled client pixel, so that rounding at its edges does not
        // matter. At 1000 x 700 the pixel (100, 150) becomes (461, 331).
        auto at = [&](int cx, int cy, int* x, int* y) {
            *x = left + cx * scale + scale / 2;
            *y = top + cy * scale + scale / 2;
        };
        int x = 0, y = 0;
        at(100, 150, &x, &y);
        PushMotion(x, y, 0);  // hovering: no stylus
        PushButton(SDL_MOUSEBUTTONDOWN, x, y);
        at(239, 0, &x, &y);
        PushMotion(x, y, SDL_BUTTON_LMASK);
        PushMotion(0, h - 1, SDL_BUTTON_LMASK);                   // a bar, or the corner
        // Each coordinate is clamped by itself: too far right becomes 239 and above the top
        // becomes 0.
        PushMotion(w + 50, -20, SDL_BUTTON_LMASK);                // dragged out of the window
        PushButton(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_RIGHT);  // not the stylus
        at(5, 319, &x, &y);
        PushButton(SDL_MOUSEBUTTONUP, x, y);
        const std::vector<Message> messages = Drain();
        struct Expected {
            uint32_t code;
            uintptr_t touching;
            int x, y;
        };
        // Seven events are pushed and five messages expected, as the hover and the right button
        // add none. The second field is 1 while the stylus touches and 0 once it is lifted.
        const Expected expected[] = {
            {MsgLButtonDown, 1, 100, 150}, {MsgMouseMove, 1, 239, 0}, {MsgMouseMove, 1, 0, 319},
            {MsgMouseMove, 1, 239, 0},     {MsgLButtonUp, 0, 5, 319},
        };
        ASSERT_EQ(messages.size(), std::size(expected)) << w << "x" << h;
        for (size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].code, expected[i].code) << i;
            EXPECT_EQ(messages[i].wParam, expected[i].touching) << i;
            EXPECT_EQ(messages[i].lParam, PackPoint(expected[i].x, expected[i].y))
                << w << "x" << h << " message " << i;
        }
    }
}

TEST_F(SdlBackend, ControllersArePluggedInAndOutWhileRunning) {
    ASSERT_TRUE(OpenInput());
    ShowGameWindow(window);
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The instance id stays with this controller, while a device index can shift as others come
    // and go.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    // This drain lets the backend hear of the new device and open it.
    // SDL_GameControllerFromInstanceID finds only opened controllers, so the next line would give
    // null without it.
    Drain();
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(id);
    ASSERT_NE(controller, nullptr) << "the backend opens a controller as it is plugged in";
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);

    struct Step {
        int button;  // or -1
        int axis;    // when button is -1
        int value;
        std::vector<std::pair<uint32_t, uintptr_t>> heard;
    };
    // The steps build on each other, since what is held carries over. The stick reports left again
    // while the directional pad already holds it, and left is let go only once both sources are.
    // At 12000 right stays down; at 0 it is released. The last three steps leave down, X and Y
    // held for the unplugging below.
    const Step steps[] = {
        {SDL_CONTROLLER_BUTTON_A, 0, 1, {{MsgPadButtonDown, PadA}}},
        {SDL_CONTROLLER_BUTTON_A, 0, 0, {{MsgPadButtonUp, PadA}}},
        {SDL_CONTROLLER_BUTTON_START, 0, 1, {{MsgPadButtonDown, PadStart}}},
        {SDL_CONTROLLER_BUTTON_START, 0, 0, {{MsgPadButtonUp, PadStart}}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 1, {{MsgPadButtonDown, PadLeft}}},
        {-1, SDL_CONTROLLER_AXIS_LEFTX, -30000, {{MsgPadButtonDown, PadLeft}}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 0, {}},  // the stick still holds left
        {-1,
         SDL_CONTROLLER_AXIS_LEFTX,
         30000,
         {{MsgPadButtonUp, PadLeft}, {MsgPadButtonDown, PadRight}}},
        {-1, SDL_CONTROLLER_AXIS_LEFTX, 12000, {}},  // hysteresis
        {-1, SDL_CONTROLLER_AXIS_LEFTX, 0, {{MsgPadButtonUp, PadRight}}},
        {-1, SDL_CONTROLLER_AXIS_LEFTY, 20000, {{MsgPadButtonDown, PadDown}}},
        {SDL_CONTROLLER_BUTTON_X, 0, 1, {{MsgPadButtonDown, PadX}}},
        {SDL_CONTROLLER_BUTTON_Y, 0, 1, {{MsgPadButtonDown, PadY}}},
    };
    int index = 0;
    for (const Step& step : steps) {
        if (step.button >= 0) {
            SDL_JoystickSetVirtualButton(joystick, step.button, static_cast<Uint8>(step.value));
        } else {
            SDL_JoystickSetVirtualAxis(joystick, step.axis, static_cast<Sint16>(step.value));
        }
        std::vector<std::pair<uint32_t, uintptr_t>> heard;
        // SDL applies the virtual values at its next joystick update, which happens during this
        // drain. Messages other than pad buttons are skipped.
        for (const Message& m : Drain()) {
            if (m.code == MsgPadButtonDown || m.code == MsgPadButtonUp) {
                heard.emplace_back(m.code, m.wParam);
            }
        }
        EXPECT_EQ(heard, step.heard) << "step " << index;
        ++index;
    }
    // Unplugged while holding down, X and Y: all are let go.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    std::vector<std::pair<uint32_t, uintptr_t>> heard;
    // Unlike in the steps above, nothing is filtered out: unplugging may cause these three
    // releases and no other message.
    for (const Message& m : Drain()) {
        heard.emplace_back(m.code, m.wParam);
    }
    EXPECT_EQ(heard,
              (std::vector<std::pair<uint32_t, uintptr_t>>{
                  {MsgPadButtonUp, PadDown}, {MsgPadButtonUp, PadX}, {MsgPadButtonUp, PadY}}));
}

TEST_F(SdlBackend, TheFrameBufferIsPresentedOnlyBetweenBeginAndEnd) {
    // Asked before OpenDisplay, so the properties have to be known without an open display. A
    // pixel takes 2 bytes and a row 240 * 2 = 480.
    const DisplayProperties properties = GetDisplayProperties();
    EXPECT_EQ(properties.cxWidth, 240u);
    EXPECT_EQ(properties.cyHeight, 320u);
    EXPECT_EQ(properties.cbxPitch, 2);
    EXPECT_EQ(properties.cbyPitch, 480);
    EXPECT_EQ(properties.cBPP, 16u);
    EXPECT_EQ(properties.ffFormat, FormatRgb565);

    EXPECT_EQ(BeginDraw(), nullptr);  // no display yet
    ASSERT_TRUE(OpenDisplay(window));
    // Counts are compared with this starting value, so frames presented earlier in the same
    // process do not matter.
    const uint64_t before = sdl::FramesPresented();
    ASSERT_NE(BeginDraw(), nullptr);
    EndDraw();  // the window is not shown yet: nothing to present
    EXPECT_EQ(sdl::FramesPresented(), before);
    ShowGameWindow(window);
    auto* pixels = static_cast<uint16_t*>(BeginDraw());
    ASSERT_NE(pixels, nullptr);
    // In RGB565 the top five bits are red and the lowest five blue, so this is pure red at the
    // first pixel and pure blue at index 76799, the last.
    pixels[0] = 0xF800;
    pixels[240 * 320 - 1] = 0x001F;  // the whole buffer is writable
    EndDraw();
    EXPECT_EQ(sdl::FramesPresented(), before + 1);
    EndDraw();  // not begun: nothing shown
    EXPECT_EQ(sdl::FramesPresented(), before + 1);
    SDL_HideWindow(window->sdlWindow);  // as when minimised
    ASSERT_NE(BeginDraw(), nullptr);
    EndDraw();
    EXPECT_EQ(sdl::FramesPresented(), before + 1);
    SDL_ShowWindow(window->sdlWindow);
    ASSERT_NE(BeginDraw(), nullptr);
    EndDraw();
    // Four complete begin and end pairs have run by now, but only the two with a visible window
    // count as presented.
    EXPECT_EQ(sdl::FramesPresented(), before + 2);
    CloseDisplay();
    EXPECT_EQ(BeginDraw(), nullptr);
    EndDraw();
    EXPECT_EQ(sdl::FramesPresented(), before + 2);
}

TEST_F(SdlBackend, QuitAndTheDefaultWindowProcedure) {
    // An unhandled close request destroys the window, as a window system
    // would.
    EXPECT_EQ(DefaultWindowProc(window, MsgCommand, CommandClose, 0), 0);
    EXPECT_EQ(DefaultWindowProc(window, MsgPaint, 0, 0), 0);
    // Posted after the close request, so the destroy message has to come out first and the quit
    // second.
    PostQuitMessage(3);
    Message message;
    ASSERT_TRUE(WaitMessage(&message));
    EXPECT_EQ(message.code, MsgDestroy);
    EXPECT_EQ(message.window, window);
    // False here means quit, not failure: the message is still filled in, and its wParam is the
    // exit code given to PostQuitMessage.
    EXPECT_FALSE(WaitMessage(&message));
    EXPECT_EQ(message.code, MsgQuit);
    EXPECT_EQ(message.wParam, 3u);

    // WaitMessage blocks until SDL has something for the game.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    ASSERT_TRUE(WaitMessage(&message));
    EXPECT_EQ(message.code, MsgKeyDown);
    EXPECT_EQ(message.wParam, VkSpace);
}

TEST(SdlSystem, ClockAndProgramPath) {
    const uint32_t first = GetTickCount();
    SDL_Delay(20);
    // The unsigned difference stays right when the counter wraps: from FFFFFFF0 to 00000010 is 32
    // ticks.
    EXPECT_GE(static_cast<uint32_t>(GetTickCount() - first), 20u);

    const LocalTime now = GetLocalTime();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);

    const std::string path = ModuleFileName();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.find('/'), std::string::npos);
    EXPECT_EQ(path[0], '\\');
    std::string native = path;
    for (char& c : native) {
        // The path comes in game notation, so its separators are turned back before the system is
        // asked whether the file exists and can be run.
        c = c == '\\' ? '/' : c;
    }
    EXPECT_EQ(access(native.c_str(), X_OK), 0) << native;
    EXPECT_NE(native.find("zarnoth_sdl_tests"), std::string::npos);
}

}  // namespace
}  // namespace platform
