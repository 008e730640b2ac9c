// The application object's framework part: owns the context, opens input
// and display, forwards frames to the context and turns window messages
// into input flags through the player's bindings. GameApp (GameApp.h) adds
// the game's screens and sounds.
#pragma once

#include <cstdint>
#include <memory>

#include "app/InputHolds.h"
#include "context/InputState.h"
#include "platform/Platform.h"
#include "util/Geometry.h"

class AppContext;

class GapiApp {
public:
    // Opens input and probes the pixel-doubling flag file "Double.zoq"
    // beside the program. No context yet.
    GapiApp();
    // Closes input and destroys the context.
    virtual ~GapiApp();
    GapiApp(const GapiApp&) = delete;
    GapiApp& operator=(const GapiApp&) = delete;

    // Creates an AppContext when there is none. False when there still is
    // none.
    virtual bool Init();
    // Creates the context's display for the window and opens the frame
    // buffer. Failures are logged by the display; the result is true.
    virtual bool OpenDisplay(platform::Window window);
    // Closes the frame buffer and releases the context's display.
    virtual bool CloseDisplay();
    virtual bool CreateStates() = 0;
    virtual bool LoadSounds();
    // dt: seconds since the previous frame; paused is always 0.
    virtual bool Update(float dt, int paused);
    // Draws through the context while the display is open.
    virtual bool Render();
    // vk: the key code of a key message. A key raises the slot its
    // binding names (see InputState for text input and catching a press).
    virtual bool KeyUpEvent(uint32_t vk);
    virtual bool KeyDownEvent(uint32_t vk);
    // button: a platform::PadButton.
    virtual bool ButtonUpEvent(uint32_t button);
    virtual bool ButtonDownEvent(uint32_t button);
    // character: typed text, 0x20 .. 0x7E; kept only while text input is on.
    virtual bool CharEvent(uint32_t character);
    // The window gained or lost the focus. On losing it, every key and
    // button held is let go without counting as released, so that one held
    // while switching windows is not taken as a press when it comes up.
    virtual void FocusChanged(bool active);
    // keys: the message's wParam (unused); point in back-buffer pixels.
    virtual bool StylusMoveEvent(uintptr_t keys, Point point);
    virtual bool StylusDownEvent(uintptr_t keys, Point point);
    virtual bool StylusUpEvent(uintptr_t keys, Point point);

    bool DisplayOpen() const { return displayOpen != 0; }
    // Null until Init. Owned by the application object.
    AppContext* Context() const { return context.get(); }
    bool PixelDoubling() const { return pixelDoubling != 0; }

protected:
    // Destroys the context now (null afterwards).
    void DestroyContext();

    int displayOpen = 0;
    std::unique_ptr<AppContext> context;
    int pixelDoubling = 0;

private:
    void Press(int kind, uint32_t code, int slot);
    void Release(int kind, uint32_t code);

    InputHolds holds;
};

// The point a stylus message carries: client x in the low 16 bits of
// lParam, y in the high 16 bits, both unsigned; with pixel doubling both are
// halved, as the back buffer is half the window's size.
Point StylusPoint(intptr_t lParam, bool pixelDoubling);
