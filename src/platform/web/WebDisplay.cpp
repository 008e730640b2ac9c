// The frame on the page's canvas: the game draws into a 240 x 320 RGB565
// buffer; EndDraw keeps it as the presented frame, and once the frame's
// pass is over (at most once per display refresh) it is turned into RGBA
// (each channel's top bits repeated, so full intensity is 255, as the
// headless machine's PNGs are) and handed to the page, which puts it on a
// 240 x 320 canvas that the page scales by a whole number with crisp
// pixels. The last presented RGB565 frame stays readable by the page, for
// tests that compare it with the native one.
#include <emscripten.h>

#include <cstring>
#include <vector>

#include "platform/Platform.h"
#include "platform/web/WebBackend.h"

// Puts width x height RGBA bytes on the canvas; the first call also tells
// the page its first frame is up.
EM_JS(void, zarnoth_present, (const uint8_t* rgba, int width, int height),
      { Module.zarnothPresent(HEAPU8.slice(rgba, rgba + width * height * 4), width, height); });

namespace platform {
namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr int kPixels = kWidth * kHeight;

struct Display {
    bool open = false;
    bool drawing = false;
    std::vector<uint16_t> drawBuffer = std::vector<uint16_t>(kPixels, 0);
    std::vector<uint16_t> presented = std::vector<uint16_t>(kPixels, 0);
    std::vector<uint8_t> rgba = std::vector<uint8_t>(static_cast<size_t>(kPixels) * 4, 255);
    int framesPresented = 0;
    bool shown = true;  // the presented frame is on the canvas
};

Display& TheDisplay() {
    static Display display;
    return display;
}

}  // namespace

bool OpenDisplay(Window window) {
    if (window == nullptr || window != web::CurrentWindow()) {
        return false;
    }
    TheDisplay().open = true;
    return true;
}

void CloseDisplay() {
    Display& display = TheDisplay();
    display.open = false;
    display.drawing = false;
}

DisplayProperties GetDisplayProperties() {
    DisplayProperties properties;
    properties.cxWidth = kWidth;
    properties.cyHeight = kHeight;
    properties.cbxPitch = 2;
    properties.cbyPitch = kWidth * 2;
    properties.cBPP = 16;
    properties.ffFormat = FormatRgb565;
    return properties;
}

void* BeginDraw() {
    Display& display = TheDisplay();
    if (!display.open) {
        return nullptr;
    }
    display.drawing = true;
    return display.drawBuffer.data();
}

// Only a frame begun by BeginDraw is shown, so a stray EndDraw shows nothing.
void EndDraw() {
    Display& display = TheDisplay();
    if (!display.drawing) {
        return;
    }
    display.drawing = false;
    std::memcpy(display.presented.data(), display.drawBuffer.data(), kPixels * sizeof(uint16_t));
    ++display.framesPresented;
    display.shown = false;
}

namespace web {

void ShowPresented() {
    Display& display = TheDisplay();
    if (display.shown || display.framesPresented == 0) {
        return;
    }
    display.shown = true;
    uint8_t* out = display.rgba.data();
    for (int i = 0; i < kPixels; ++i) {
        const unsigned pixel = display.presented[i];
        const unsigned r = (pixel >> 11) & 0x1F;
        const unsigned g = (pixel >> 5) & 0x3F;
        const unsigned b = pixel & 0x1F;
        out[i * 4 + 0] = static_cast<uint8_t>((r << 3) | (r >> 2));
        out[i * 4 + 1] = static_cast<uint8_t>((g << 2) | (g >> 4));
        out[i * 4 + 2] = static_cast<uint8_t>((b << 3) | (b >> 2));
    }
    zarnoth_present(display.rgba.data(), kWidth, kHeight);
}

}  // namespace web
}  // namespace platform

extern "C" {

// The last presented frame: 240 x 320 RGB565, top row first.
EMSCRIPTEN_KEEPALIVE const uint16_t* zarnoth_web_frame() {
    return platform::TheDisplay().presented.data();
}

EMSCRIPTEN_KEEPALIVE int zarnoth_web_frames_presented() {
    return platform::TheDisplay().framesPresented;
}

}  // extern "C"
