// The frame on the page's canvas: the game draws into the in-memory frame
// buffer (platform/common/FrameBuffer.h); once the frame's pass is over (at
// most once per display refresh) the presented frame is turned into RGBA, as
// the headless machine's PNGs are, and handed to the page, which puts it on
// a 240 x 320 canvas that the page scales by a whole number with crisp
// pixels. The last presented RGB565 frame stays readable by the page, for
// tests that compare it with the native one.
#include <emscripten.h>

#include <vector>

#include "platform/Platform.h"
#include "platform/common/FrameBuffer.h"
#include "platform/web/WebBackend.h"

// Puts width x height RGBA bytes on the canvas; the first call also tells
// the page its first frame is up.
EM_JS(void, zarnoth_present, (const uint8_t* rgba, int width, int height),
      { Module.zarnothPresent(HEAPU8.slice(rgba, rgba + width * height * 4), width, height); });

namespace platform {
namespace {

using common::FrameBuffer;

struct Display {
    FrameBuffer frame;
    std::vector<uint8_t> rgba =
        std::vector<uint8_t>(static_cast<size_t>(FrameBuffer::kPixels) * 4, 255);
    int framesShown = 0;  // FramesPresented when the canvas was last painted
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
    TheDisplay().frame.Open();
    return true;
}

void CloseDisplay() {
    TheDisplay().frame.Close();
}

DisplayProperties GetDisplayProperties() {
    return FrameBuffer::Properties();
}

void* BeginDraw() {
    return TheDisplay().frame.Begin();
}

// Only a frame begun by BeginDraw is shown, so a stray EndDraw shows nothing.
void EndDraw() {
    TheDisplay().frame.End();
}

namespace web {

void ShowPresented() {
    Display& display = TheDisplay();
    if (display.framesShown == display.frame.FramesPresented()) {
        return;
    }
    display.framesShown = display.frame.FramesPresented();
    common::Rgb565ToRgb(display.frame.Presented(), FrameBuffer::kPixels, 4, display.rgba.data());
    zarnoth_present(display.rgba.data(), FrameBuffer::kWidth, FrameBuffer::kHeight);
}

}  // namespace web
}  // namespace platform

extern "C" {

// The last presented frame: 240 x 320 RGB565, top row first.
EMSCRIPTEN_KEEPALIVE const uint16_t* zarnoth_web_frame() {
    return platform::TheDisplay().frame.Presented();
}

EMSCRIPTEN_KEEPALIVE int zarnoth_web_frames_presented() {
    return platform::TheDisplay().frame.FramesPresented();
}

}  // extern "C"
