// The in-memory frame buffer and its conversion to 8-bit channels.
#include "platform/common/FrameBuffer.h"

#include <algorithm>
#include <cstring>

namespace platform::common {

// Hands out one pixel buffer for drawing and, when a frame ends, copies it into a second that
// readers see, so a half-drawn frame never shows. End succeeds only after a Begin, and closing
// cancels a begun frame.
DisplayProperties FrameBuffer::Properties() {
    DisplayProperties properties;
    properties.cxWidth = kWidth;
    properties.cyHeight = kHeight;
    properties.cbxPitch = 2;
    properties.cbyPitch = kWidth * 2;
    properties.cBPP = 16;
    properties.ffFormat = FormatRgb565;
    return properties;
}

void* FrameBuffer::Begin() {
    if (!open) {
        return nullptr;
    }
    // End copies rather than swaps, so the buffer returned here still holds the previous frame's
    // pixels.
    drawing = true;
    return drawBuffer.data();
}

bool FrameBuffer::End() {
    if (!drawing) {
        return false;
    }
    drawing = false;
    std::memcpy(presented.data(), drawBuffer.data(), kPixels * sizeof(uint16_t));
    ++framesPresented;
    return true;
}

void FrameBuffer::Reset() {
    Close();
    std::fill(drawBuffer.begin(), drawBuffer.end(), 0);
    std::fill(presented.begin(), presented.end(), 0);
    framesPresented = 0;
}

void Rgb565ToRgb(const uint16_t* pixels, int count, int bytesPerPixel, uint8_t* out) {
    for (int i = 0; i < count; ++i, out += bytesPerPixel) {
        const unsigned pixel = pixels[i];
        const unsigned r = (pixel >> 11) & 0x1F;
        const unsigned g = (pixel >> 5) & 0x3F;
        const unsigned b = pixel & 0x1F;
        // For example, red 16 becomes 128 | 4 = 132, and 31 becomes 248 | 7 = 255; six-bit green
        // shifts by 2 and 4 instead.
        out[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
        out[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
        out[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
    }
}

}  // namespace platform::common
