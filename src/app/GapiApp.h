// The application object's framework part: owns the context, opens input
// and display, forwards frames to the context and turns window messages
// into input flags. GameApp (GameApp.h) adds the game's screens and sounds.
#pragma once

#include <cstdint>
#include <memory>

#include "context/InputState.h"
#include "platform/Platform.h"
#include "util/Geometry.h"

class AppContext;

class GapiApp {
public:
    // Opens input, reads the default key list and probes the pixel-doubling
    // flag file "Double.zoq" beside the program. No context yet.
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
    // vk: the virtual-key code of a key message.
    virtual bool KeyUpEvent(uint32_t vk);
    virtual bool KeyDownEvent(uint32_t vk);
    // keys: the message's wParam (unused); point in back-buffer pixels.
    virtual bool StylusMoveEvent(uintptr_t keys, Point point);
    virtual bool StylusDownEvent(uintptr_t keys, Point point);
    virtual bool StylusUpEvent(uintptr_t keys, Point point);

    bool DisplayOpen() const { return displayOpen != 0; }
    const platform::KeyList& KeyList() const { return keyList; }
    // Null until Init. Owned by the application object.
    AppContext* Context() const { return context.get(); }
    bool PixelDoubling() const { return pixelDoubling != 0; }

protected:
    // Destroys the context now (null afterwards).
    void DestroyContext();

    int displayOpen = 0;
    platform::KeyList keyList;
    std::unique_ptr<AppContext> context;
    int pixelDoubling = 0;
};

// No slot: the key is not one the game knows.
constexpr int kNoKeySlot = -1;

// The slot a virtual-key code raises under the given key list, or
// kNoKeySlot. The first rule that matches decides: the digit keys (and
// 0x3A, which shares the F8 slot), then the key list's direction and start
// codes, then the four application keys, then the key list's A, B and C
// codes, then F8 and F9.
int KeySlotFor(const platform::KeyList& keys, uint32_t vk);

// The point a stylus message carries: client x in the low 16 bits of
// lParam, y in the high 16 bits, both unsigned; with pixel doubling both are
// halved, as the back buffer is half the window's size.
Point StylusPoint(intptr_t lParam, bool pixelDoubling);
