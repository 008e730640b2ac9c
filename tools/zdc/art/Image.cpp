// Pixel operations of the compiler's working picture.
#include "art/Image.h"

#include <algorithm>
#include <cmath>

#include "stb_image_write.h"

// Holds the drawing, mixing and saving steps for straight-alpha pixels. FillRect, Draw and
// BlendCoverage all go through Blend, which drops pixels outside the picture, so shapes may hang
// over the edges; Set and Crop replace pixels without mixing. A negative size allocates no pixels
// but stays in width or height, and Empty then reports true.
Image::Image(int w, int h, uint32_t fill)
    : width(w), height(h), pixels(static_cast<size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0), fill) {}

void Image::Set(int x, int y, uint32_t argb) {
    if (Inside(x, y)) {
        At(x, y) = argb;
    }
}

void Image::Blend(int x, int y, uint32_t argb) {
    if (!Inside(x, y)) {
        return;
    }
    int sa = AlphaOf(argb);
    if (sa == 0) {
        return;
    }
    uint32_t& d = At(x, y);
    if (sa == 255) {
        d = argb;
        return;
    }
    int da = AlphaOf(d);
    // Straight-alpha "over": out = s*sa + d*da*(1-sa), divided by the out alpha.
    float fsa = sa / 255.0f;
    float fda = da / 255.0f;
    // Cannot be zero, since sa is at least 1 here, so the division in channel holds. Over a fully
    // transparent pixel fda is 0 and the source colour comes out unchanged.
    float oa = fsa + fda * (1.0f - fsa);
    auto channel = [&](int shift) {
        float s = float((argb >> shift) & 255);
        float dd = float((d >> shift) & 255);
        float v = (s * fsa + dd * fda * (1.0f - fsa)) / oa;
        return int(std::lround(std::clamp(v, 0.0f, 255.0f)));
    };
    // The lambda reads d by reference; all three channels are worked out before the assignment
    // replaces it. Black 0x80000000 over opaque white gives 0xFF7F7F7F.
    d = Argb(int(std::lround(oa * 255.0f)), channel(16), channel(8), channel(0));
}

void Image::BlendCoverage(int x, int y, uint32_t rgb, float coverage) {
    coverage = std::clamp(coverage, 0.0f, 1.0f);
    // Coverage 0.5 becomes alpha 128; a value that rounds to 0 leaves the pixel alone.
    int a = int(std::lround(coverage * 255.0f));
    if (a > 0) {
        Blend(x, y, (uint32_t(a) << 24) | (rgb & 0xFFFFFF));
    }
}

void Image::FillRect(int x0, int y0, int x1, int y1, uint32_t argb) {
    for (int y = std::max(y0, 0); y <= std::min(y1, height - 1); ++y) {
        for (int x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x) {
            Blend(x, y, argb);
        }
    }
}

void Image::Draw(const Image& src, int x, int y) {
    for (int j = 0; j < src.height; ++j) {
        for (int i = 0; i < src.width; ++i) {
            Blend(x + i, y + j, src.At(i, j));
        }
    }
}

Image Image::Crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // Parts outside the source stay 0, fully transparent: with x = -2 the first two
            // columns are empty.
            if (Inside(x + i, y + j)) {
                out.At(i, j) = At(x + i, y + j);
            }
        }
    }
    return out;
}

uint32_t MixRgb(uint32_t a, uint32_t b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto ch = [&](int shift) {
        float va = float((a >> shift) & 255);
        float vb = float((b >> shift) & 255);
        return uint32_t(std::lround(va + (vb - va) * t)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

uint32_t ScaleRgb(uint32_t rgb, float f) {
    auto ch = [&](int shift) {
        // Clamping keeps a bright channel from spilling into its neighbour: 0x804020 times 2 gives
        // 0xFF8040.
        float v = float((rgb >> shift) & 255) * f;
        return uint32_t(std::lround(std::clamp(v, 0.0f, 255.0f))) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

bool SavePng(const Image& image, const std::string& nativePath) {
    if (image.Empty()) {
        return false;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(image.width) * image.height * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        uint32_t p = image.pixels[i];
        // PNG wants bytes in R, G, B, A order, while the pixel word has alpha on top.
        rgba[i * 4 + 0] = uint8_t(p >> 16);
        rgba[i * 4 + 1] = uint8_t(p >> 8);
        rgba[i * 4 + 2] = uint8_t(p);
        rgba[i * 4 + 3] = uint8_t(p >> 24);
    }
    return stbi_write_png(nativePath.c_str(), image.width, image.height, 4, rgba.data(),
                          image.width * 4) != 0;
}
