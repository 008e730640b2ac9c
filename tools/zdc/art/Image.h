// Image: the data compiler's working picture, 32-bit ARGB (0xAARRGGBB) with
// straight alpha, top row first. Art is drawn and composed in this form and
// only turned into 16-bit bitmaps when sheets are written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width * height, row-major, top row first

    Image() = default;
    Image(int w, int h, uint32_t fill = 0);

    bool Empty() const { return width <= 0 || height <= 0; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }

    // Writes the pixel when (x, y) is inside; no blending.
    void Set(int x, int y, uint32_t argb);
    // Blends argb over the pixel (straight alpha "over"); outside is ignored.
    void Blend(int x, int y, uint32_t argb);
    // Blends colour rgb with coverage 0..1 over the pixel.
    void BlendCoverage(int x, int y, uint32_t rgb, float coverage);
    void FillRect(int x0, int y0, int x1, int y1, uint32_t argb);  // inclusive, blended
    // Draws src over this image with its top-left corner at (x, y).
    void Draw(const Image& src, int x, int y);
    Image Crop(int x, int y, int w, int h) const;
};

inline uint32_t Argb(int a, int r, int g, int b) {
    return (uint32_t(a & 255) << 24) | (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) |
           uint32_t(b & 255);
}
inline uint32_t Opaque(uint32_t rgb) {
    return 0xFF000000u | (rgb & 0xFFFFFFu);
}
inline int AlphaOf(uint32_t argb) {
    return int(argb >> 24);
}
// Linear mix of two 0xRRGGBB colours, t = 0 gives a.
uint32_t MixRgb(uint32_t a, uint32_t b, float t);
// Scales a 0xRRGGBB colour's channels by f (clamped).
uint32_t ScaleRgb(uint32_t rgb, float f);

// The 16-bit pixel of a 0xRRGGBB colour (the game's conversion).
inline uint16_t Rgb565(uint32_t rgb) {
    return static_cast<uint16_t>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) |
                                 ((rgb >> 3) & 0x001F));
}

// The opaque colour a 16-bit pixel shows as (each channel stretched to 0..255).
inline uint32_t ArgbOf565(uint16_t p) {
    return Argb(255, ((p >> 11) & 31) * 255 / 31, ((p >> 5) & 63) * 255 / 63, (p & 31) * 255 / 31);
}

// Writes the image as an 8-bit RGBA PNG (for looking at art). False on failure.
bool SavePng(const Image& image, const std::string& nativePath);
