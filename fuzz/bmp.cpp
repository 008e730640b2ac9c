// Fuzzes the bitmap loader from memory. Whatever loads is then drawn with
// every blit mode onto a small target, partly off its edges, and written
// back out with the plain writer, which must load again with the same
// pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/BmpCodec.h"
#include "gfx/BmpWriter.h"
#include "gfx/Draw.h"
#include "gfx/Surface.h"
#include "platform/headless/Headless.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No Log folder there: failures are not written anywhere.
    platform::headless::SetModuleFileName("/nonexistent-zarnoth-fuzz/zarnoth");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A picture of more than a million pixels runs the loader's code as a
    // small one does, only for much longer (it clears what the file does
    // not hold, up to 32 MiB): such inputs are left out, so that the search
    // spends its time on variety. Sizes the loader refuses still go in.
    if (size >= bmp::kHeight + 4) {
        const int64_t width = static_cast<int32_t>(bmp::GetU32(data + bmp::kWidth));
        const int64_t height = static_cast<int32_t>(bmp::GetU32(data + bmp::kHeight));
        if (width > 0 && height > 0 && width <= bmp::kMaxSide && height <= bmp::kMaxSide &&
            width * height > (int64_t{1} << 20)) {
            return 0;
        }
    }
    Surface picture;
    if (!picture.LoadFromBmpMemory(data, size)) {
        if (picture.Width() != 0 || picture.Height() != 0 || picture.Stride() != 0) {
            std::abort();
        }
        return 0;
    }

    // Drawing and writing big pictures teaches nothing new and slows the
    // search down.
    int w = picture.Width(), h = picture.Height();
    if (w * h > 1 << 16) {
        return 0;
    }
    // Where to draw comes from the input, so the clipping sees odd cases too.
    uint8_t a = data[size / 2];
    uint8_t b = data[size - 1];
    Surface target;
    if (!target.Create(64, 48) || !target.CreateGC()) {
        std::abort();
    }
    FillAll(target.GetGC(), 0x204080);
    // The corner's colour as the key, so keyed blits skip something.
    uint16_t corner = picture.PixelAt(0, 0);
    Color key(static_cast<uint8_t>((corner >> 11) << 3),
              static_cast<uint8_t>(((corner >> 5) & 63) << 2),
              static_cast<uint8_t>((corner & 31) << 3));
    for (int mode = 0; mode < 4; ++mode) {
        Blit(target.GetGC(), picture, a % 7 - 3, b % 5 - 2, w, h, a % 80 - 40, b % 60 - 30,
             mode & 1, key, mode & 2, static_cast<float>(b) / 128.0f);
    }
    Blit(target.GetGC(), picture, 0, 0, w, h, 10, 10, 1, key, 0, 1.0f);  // through the cached runs
    DrawRect(target.GetGC(), a - 128, b - 128, a, b, 0xFFFFFF);
    FillRect(target.GetGC(), a % 70 - 5, b % 50 - 5, a, b, 0x00FF00);

    std::vector<uint8_t> bytes;
    if (!EncodeBmp(ImageOf(picture), BmpLayout::Plain, &bytes)) {
        std::abort();
    }
    Surface again;
    if (!again.LoadFromBmpMemory(bytes.data(), bytes.size()) || again.Width() != w ||
        again.Height() != h) {
        std::abort();
    }
    for (int y = 0; y < h; ++y) {
        if (std::memcmp(again.Row(y), picture.Row(y), static_cast<size_t>(w) * 2) != 0) {
            std::abort();
        }
    }
    return 0;
}
