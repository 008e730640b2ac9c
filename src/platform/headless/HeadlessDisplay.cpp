// The headless frame buffer: a 240 x 320 RGB565 buffer laid out top row
// first. BeginDraw hands out the drawing buffer; EndDraw copies it to the
// "last presented frame" that tests read, and counts the frame.
#include <vector>

#include "platform/Platform.h"
#include "platform/common/FrameBuffer.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessInternal.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace platform {

namespace {

constexpr int kWidth = common::FrameBuffer::kWidth;
constexpr int kHeight = common::FrameBuffer::kHeight;
constexpr int kPixels = common::FrameBuffer::kPixels;

common::FrameBuffer& TheDisplay() {
    static common::FrameBuffer display;
    return display;
}

}  // namespace

bool OpenDisplay(Window window) {
    if (window == nullptr || window != headless::CurrentWindow()) {
        return false;
    }
    TheDisplay().Open();
    return true;
}

void CloseDisplay() {
    TheDisplay().Close();
}

DisplayProperties GetDisplayProperties() {
    return common::FrameBuffer::Properties();
}

void* BeginDraw() {
    return TheDisplay().Begin();
}

// Only a frame begun by BeginDraw is presented, so a stray EndDraw (the
// game calls it after closing the display) shows nothing.
void EndDraw() {
    TheDisplay().End();
}

}  // namespace platform

namespace platform::headless {

void ResetDisplay() {
    TheDisplay().Reset();
}

const uint16_t* FramePixels() {
    return TheDisplay().Presented();
}

// Outside the frame: 0.
uint16_t FramePixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
        return 0;
    }
    return TheDisplay().Presented()[y * kWidth + x];
}

int FramesPresented() {
    return TheDisplay().FramesPresented();
}

bool SaveFramePng(const std::string& nativePath) {
    std::vector<unsigned char> rgb(static_cast<size_t>(kPixels) * 3);
    common::Rgb565ToRgb(TheDisplay().Presented(), kPixels, 3, rgb.data());
    return stbi_write_png(nativePath.c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3) != 0;
}

}  // namespace platform::headless
