// GapiApp: input, display and frame forwarding of the application object:
// keys and buttons through the bindings to key slots, typed text, and the
// stylus points of window messages.
#include "app/GapiApp.h"

#include <new>

#include "context/AppContext.h"
#include "util/Stream.h"
#include "util/System.h"

GapiApp::GapiApp() {
    platform::OpenInput();
    // Only the file's existence counts; its contents are not read. The rule for this name looks in
    // the user folder before the program's, so the folders must be set up before this object is
    // constructed for a flag kept there to be found.
    FileInStream flag(GetAppDir() + "Double.zoq");
    pixelDoubling = flag.IsOpen() ? 1 : 0;
}

GapiApp::~GapiApp() {
    platform::CloseInput();
    DestroyContext();
}

void GapiApp::DestroyContext() {
    context.reset();
}

bool GapiApp::Init() {
    // A context already stored is kept, which lets a derived class put in its own type before
    // calling this.
    if (!context) {
        context.reset(new (std::nothrow) AppContext());
    }
    return context != nullptr;
}

bool GapiApp::OpenDisplay(platform::Window window) {
    if (!context) {
        return false;
    }
    context->display.Create(window, pixelDoubling);
    platform::OpenDisplay(window);
    // Read after the platform's display is opened, so the properties describe the opened one.
    context->display.properties = platform::GetDisplayProperties();
    displayOpen = 1;
    return true;
}

bool GapiApp::CloseDisplay() {
    platform::CloseDisplay();
    platform::EndDraw();
    if (context) {
        context->display.Release();
    }
    return true;
}

bool GapiApp::LoadSounds() {
    return true;
}

// Without a context this is false, whereas Render gives true when it has nothing to draw.
bool GapiApp::Update(float dt, int paused) {
    return context && context->Update(dt, paused);
}

bool GapiApp::Render() {
    if (displayOpen == 1 && context) {
        return context->Render();
    }
    return true;
}

// Callers have checked the context. A pending catch takes one press, key or button, and switches
// itself off, so the next press acts normally again.
void GapiApp::Press(int kind, uint32_t code, int slot) {
    InputState& input = context->input;
    if (input.catchNext != 0) {
        input.catchNext = 0;
        input.caughtKind = kind;
        input.caughtCode = code;
        // Held without a slot: its repeats and its release raise nothing.
        holds.Press(kind, code, -1);
        return;
    }
    // For a repeat this is the slot of the first press, not the one passed in. A key pressed for
    // slot 2 and rebound to slot 5 while down keeps answering 2 until released. A caught input
    // answers -1, which the range test drops.
    const int held = holds.Press(kind, code, slot);
    if (held >= 0 && held < kKeySlotCount) {
        input.held[held] = 1;
    }
}

void GapiApp::Release(int kind, uint32_t code) {
    bool stillHeld = false;
    const int slot = holds.Release(kind, code, &stillHeld);
    // With two keys holding slot 3, letting go of the first changes nothing; the second clears
    // held[3] and sets released[3]. An input with no recorded hold, such as one forgotten on focus
    // loss, gives -1 and raises nothing.
    if (slot >= 0 && !stillHeld) {
        context->input.held[slot] = 0;
        context->input.released[slot] = 1;
    }
}

bool GapiApp::KeyDownEvent(uint32_t vk) {
    if (!context) {
        return true;
    }
    InputState& input = context->input;
    // Catching a press comes before typing, so even a letter can be caught while text input is on.
    // Keys not handled in this block, such as arrows, still reach their slots.
    if (input.textInput != 0 && input.catchNext == 0) {
        // Typed characters arrive as text (CharEvent) after their key.
        if (platform::IsTextKey(vk)) {
            return true;
        }
        if (vk == platform::VkBackspace) {
            input.AddText(kTextErase);
            return true;
        }
        if (vk == platform::VkReturn || vk == platform::VkKeypadEnter) {
            input.AddText(kTextEnter);
            return true;
        }
    }
    Press(CaughtKey, vk, context->settings.bindings.SlotForKey(vk));
    return true;
}

bool GapiApp::KeyUpEvent(uint32_t vk) {
    if (context) {
        // Text input needs no test here: a key taken as text never made a hold, so its release
        // finds none.
        Release(CaughtKey, vk);
    }
    return true;
}

bool GapiApp::ButtonDownEvent(uint32_t button) {
    if (context) {
        // The kind keeps a button apart from a key that happens to have the same code.
        Press(CaughtButton, button, context->settings.bindings.SlotForButton(button));
    }
    return true;
}

bool GapiApp::ButtonUpEvent(uint32_t button) {
    if (context) {
        Release(CaughtButton, button);
    }
    return true;
}

bool GapiApp::CharEvent(uint32_t character) {
    // Control characters are dropped: 0x41 is added as "A", but 0x0D is not, as Enter is already
    // handled in KeyDownEvent. The upper bound also makes the cast to char lossless.
    if (context && context->input.textInput != 0 && character >= 0x20 && character <= 0x7E) {
        context->input.AddText(static_cast<char>(character));
    }
    return true;
}

void GapiApp::FocusChanged(bool active) {
    if (active || !context) {
        return;
    }
    // Both records must go together. With only the holds forgotten, held slots would stay at 1
    // with no release to clear them; with only the slots cleared, the later key-up would still
    // count as a release.
    holds.Forget();
    for (int& held : context->input.held) {
        held = 0;
    }
}

bool GapiApp::StylusMoveEvent(uintptr_t, Point point) {
    if (!context) {
        return true;
    }
    context->input.stylusMoved = 1;
    // A later move overwrites an earlier one, so only the newest point is kept. Down and up have
    // their own flags and points, and a move does not disturb them.
    context->input.stylusMovePos = point;
    return true;
}

bool GapiApp::StylusDownEvent(uintptr_t, Point point) {
    if (!context) {
        return true;
    }
    context->input.stylusDown = 1;
    context->input.stylusDownPos = point;
    return true;
}

bool GapiApp::StylusUpEvent(uintptr_t, Point point) {
    if (!context) {
        return true;
    }
    context->input.stylusUp = 1;
    context->input.stylusUpPos = point;
    return true;
}

Point StylusPoint(intptr_t lParam, bool pixelDoubling) {
    // Unsigned, so the shifts bring in zeros and a large y does not turn negative. For 0x00640140
    // the point is (320, 100), or (160, 50) with pixel doubling; shifting by 17 takes y out and
    // halves it in one step, rounding down.
    const uint32_t packed = static_cast<uint32_t>(lParam);
    if (pixelDoubling) {
        return Point(static_cast<int32_t>((packed & 0xFFFF) >> 1),
                     static_cast<int32_t>(packed >> 17));
    }
    return Point(static_cast<int32_t>(packed & 0xFFFF), static_cast<int32_t>(packed >> 16));
}
