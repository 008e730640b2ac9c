// The headless frame buffer: a 240 x 320 RGB565 buffer laid out top row
// first. BeginDraw hands out the drawing buffer; EndDraw copies it to the
// "last presented frame" that tests read, and counts the frame.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessInternal.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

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
    int framesPresented = 0;
};

Display& TheDisplay() {
    static Display display;
    return display;
}

}  // namespace

bool OpenDisplay(Window window) {
    if (window == nullptr || window != headless::CurrentWindow()) {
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

// Only a frame begun by BeginDraw is presented, so a stray EndDraw (the
// game calls it after closing the display) shows nothing.
void EndDraw() {
    Display& display = TheDisplay();
    if (!display.drawing) {
        return;
    }
    display.drawing = false;
    std::memcpy(display.presented.data(), display.drawBuffer.data(), kPixels * sizeof(uint16_t));
    ++display.framesPresented;
}

}  // namespace platform

namespace platform::headless {

void ResetDisplay() {
    Display& display = TheDisplay();
    display.open = false;
    display.drawing = false;
    std::fill(display.drawBuffer.begin(), display.drawBuffer.end(), 0);
    std::fill(display.presented.begin(), display.presented.end(), 0);
    display.framesPresented = 0;
}

const uint16_t* FramePixels() {
    return TheDisplay().presented.data();
}

// Outside the frame: 0.
uint16_t FramePixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
        return 0;
    }
    return TheDisplay().presented[y * kWidth + x];
}

int FramesPresented() {
    return TheDisplay().framesPresented;
}

bool SaveFramePng(const std::string& nativePath) {
    const std::vector<uint16_t>& frame = TheDisplay().presented;
    std::vector<unsigned char> rgb(static_cast<size_t>(kPixels) * 3);
    for (int i = 0; i < kPixels; ++i) {
        const unsigned pixel = frame[i];
        const unsigned r = (pixel >> 11) & 0x1F;
        const unsigned g = (pixel >> 5) & 0x3F;
        const unsigned b = pixel & 0x1F;
        // Replicate the top bits so that full intensity maps to 255.
        rgb[i * 3 + 0] = static_cast<unsigned char>((r << 3) | (r >> 2));
        rgb[i * 3 + 1] = static_cast<unsigned char>((g << 2) | (g >> 4));
        rgb[i * 3 + 2] = static_cast<unsigned char>((b << 3) | (b >> 2));
    }
    return stbi_write_png(nativePath.c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3) != 0;
}

}  // namespace platform::headless
