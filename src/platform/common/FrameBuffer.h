// The frame buffer of the backends that keep the frame in memory (the
// headless machine, the browser): 240 x 320 RGB565 pixels, top row first,
// drawn into between Begin and End and then copied whole to the presented
// frame; and the RGB565 to 8-bit RGB(A) conversion their pictures use.
// Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace platform::common {

class FrameBuffer {
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 320;
    static constexpr int kPixels = kWidth * kHeight;

    // The geometry Platform.h's GetDisplayProperties reports.
    static DisplayProperties Properties();

    void Open() { open = true; }
    void Close() {
        open = false;
        drawing = false;
    }
    // The buffer to draw the next frame into; null while closed.
    void* Begin();
    // Presents a frame begun by Begin; false (and nothing shown) for a
    // stray call, as the game makes after closing the display.
    bool End();
    // Closed, black, nothing presented.
    void Reset();

    const uint16_t* Presented() const { return presented.data(); }
    int FramesPresented() const { return framesPresented; }

private:
    bool open = false;
    bool drawing = false;
    std::vector<uint16_t> drawBuffer = std::vector<uint16_t>(kPixels, 0);
    std::vector<uint16_t> presented = std::vector<uint16_t>(kPixels, 0);
    int framesPresented = 0;
};

// count RGB565 pixels into bytesPerPixel (3: RGB, 4: RGB and an untouched
// fourth byte) bytes each, every channel's top bits repeated below it so
// that full intensity is 255.
void Rgb565ToRgb(const uint16_t* pixels, int count, int bytesPerPixel, uint8_t* out);

}  // namespace platform::common
