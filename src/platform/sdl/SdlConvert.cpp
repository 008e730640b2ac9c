// The conversion: the plain form (two table look-ups a pixel), the SSE2
// form, the choice between them and the AVX2 form (SdlConvertAvx2.cpp),
// and the frame loop that copies each written row for the block's other
// rows.
#include "platform/sdl/SdlConvert.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/sdl/SdlConvertRows.h"

namespace platform::sdl {
namespace convert {
namespace {

// RGB565 splits into bytes whose widened channels never share a bit: the
// high byte holds red and the top of green (which also supplies green's
// repeated low bits), the low byte the rest of green and blue. So each
// pixel is two table look-ups and an or.
struct ByteTables {
    uint32_t high[256];
    uint32_t low[256];
    constexpr ByteTables() : high(), low() {
        for (uint32_t byte = 0; byte < 256; ++byte) {
            const uint32_t r = byte >> 3;
            const uint32_t gTop = byte & 7;  // green bits 5..3
            high[byte] =
                0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((gTop << 5) | (gTop >> 1)) << 8);
            const uint32_t gLow = byte >> 5;  // green bits 2..0
            const uint32_t b = byte & 0x1F;
            low[byte] = ((gLow << 2) << 8) | ((b << 3) | (b >> 2));
        }
    }
};
constexpr ByteTables kTables;

inline uint32_t ToXrgb(uint32_t pixel) {
    return kTables.high[pixel >> 8] | kTables.low[pixel & 0xFF];
}

template <int kScale>
void PlainScaled(const uint16_t* source, int width, uint32_t* target) {
    for (int x = 0; x < width; ++x) {
        const uint32_t value = ToXrgb(source[x]);
        for (int s = 0; s < kScale; ++s) {
            target[x * kScale + s] = value;
        }
    }
}

#if ZARNOTH_CONVERT_X86

// Eight pixels widened: pixels 0..3 in `first`, 4..7 in `second`.
inline void Widen8(__m128i v, __m128i* first, __m128i* second) {
    const __m128i red =
        _mm_mulhi_epu16(_mm_and_si128(v, _mm_set1_epi16(kRedMask)), _mm_set1_epi16(kWiden5));
    const __m128i green =
        _mm_mulhi_epu16(_mm_and_si128(v, _mm_set1_epi16(kGreenMask)), _mm_set1_epi16(kWiden6));
    const __m128i blue = _mm_mulhi_epu16(_mm_slli_epi16(v, 11), _mm_set1_epi16(kWiden5));
    const __m128i high = _mm_or_si128(red, _mm_set1_epi16(kOpaque));
    const __m128i low = _mm_or_si128(_mm_slli_epi16(green, 8), blue);
    *first = _mm_unpacklo_epi16(low, high);
    *second = _mm_unpackhi_epi16(low, high);
}

// Four widened pixels written as 4 x kScale output pixels.
template <int kScale, int... kGroup>
inline void Spread4(__m128i pixels, uint32_t* target, std::integer_sequence<int, kGroup...>) {
    if constexpr (kScale == 1) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target), pixels);
    } else {
        (_mm_storeu_si128(reinterpret_cast<__m128i*>(target + std::ptrdiff_t{4} * kGroup),
                          _mm_shuffle_epi32(pixels, (kSpread4<kScale, kGroup>))),
         ...);
    }
}

// Eight source pixels from x written as their 8 x kScale output pixels.
template <int kScale>
inline void Sse2Step(const uint16_t* source, int x, uint32_t* target) {
    constexpr auto kGroups = std::make_integer_sequence<int, kScale>();
    __m128i first, second;
    Widen8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x)), &first, &second);
    Spread4<kScale>(first, target + std::ptrdiff_t{x} * kScale, kGroups);
    Spread4<kScale>(second, target + std::ptrdiff_t{x + 4} * kScale, kGroups);
}

// As the AVX2 form (SdlConvertAvx2.cpp), in steps of eight aligned to 16
// bytes; rows shorter than a step go to the plain form.
template <int kScale>
void Sse2Scaled(const uint16_t* source, int width, uint32_t* target) {
    if (width < 8) {
        RowPlain(source, width, kScale, target);
        return;
    }
    int x = AlignedStart<kScale, 16>(target);
    if (x > 0) {
        Sse2Step<kScale>(source, 0, target);
    }
    for (; x + 8 <= width; x += 8) {
        Sse2Step<kScale>(source, x, target);
    }
    if (x < width) {
        Sse2Step<kScale>(source, width - 8, target);
    }
}

#endif

}  // namespace

void RowPlain(const uint16_t* source, int width, int scale, uint32_t* target) {
    switch (scale) {
        case 1:
            return PlainScaled<1>(source, width, target);
        case 2:
            return PlainScaled<2>(source, width, target);
        case 3:
            return PlainScaled<3>(source, width, target);
        case 4:
            return PlainScaled<4>(source, width, target);
        default:
            for (int x = 0; x < width; ++x) {
                std::fill_n(target + static_cast<ptrdiff_t>(x) * scale, scale, ToXrgb(source[x]));
            }
            return;
    }
}

#if ZARNOTH_CONVERT_X86

void RowSse2(const uint16_t* source, int width, int scale, uint32_t* target) {
    switch (scale) {
        case 1:
            return Sse2Scaled<1>(source, width, target);
        case 2:
            return Sse2Scaled<2>(source, width, target);
        case 3:
            return Sse2Scaled<3>(source, width, target);
        case 4:
            return Sse2Scaled<4>(source, width, target);
        case 5:
            return Sse2Scaled<5>(source, width, target);
        case 6:
            return Sse2Scaled<6>(source, width, target);
        case 7:
            return Sse2Scaled<7>(source, width, target);
        case 8:
            return Sse2Scaled<8>(source, width, target);
        default:
            return RowPlain(source, width, scale, target);
    }
}

#endif

}  // namespace convert

namespace {

ConvertIsa Detect() {
#if ZARNOTH_CONVERT_X86
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? ConvertIsa::Avx2 : ConvertIsa::Sse2;
#else
    return ConvertIsa::Plain;
#endif
}

const ConvertIsa kBest = Detect();

}  // namespace

ConvertIsa BestConvertIsa() {
    return kBest;
}

void ConvertFrameWith(ConvertIsa isa, const uint16_t* source, int sourcePitch, int width,
                      int height, int scale, uint32_t* target, int targetPitch) {
    if (width <= 0 || height <= 0 || scale < 1) {
        return;
    }
    void (*row)(const uint16_t*, int, int, uint32_t*) = convert::RowPlain;
#if ZARNOTH_CONVERT_X86
    if (isa > kBest) {
        isa = kBest;
    }
    if (isa == ConvertIsa::Avx2) {
        row = convert::RowAvx2;
    } else if (isa == ConvertIsa::Sse2) {
        row = convert::RowSse2;
    }
#else
    (void)isa;
#endif
    // Rows that follow one another without a gap, in source and target,
    // are one long row at 1x.
    const int64_t pixels = static_cast<int64_t>(width) * height;
    if (scale == 1 && height > 1 && sourcePitch == width * 2 && targetPitch == width * 4 &&
        pixels <= INT32_MAX) {
        row(source, static_cast<int>(pixels), 1, target);
        return;
    }
    const auto* sourceBytes = reinterpret_cast<const unsigned char*>(source);
    auto* targetBytes = reinterpret_cast<unsigned char*>(target);
    const size_t rowBytes = static_cast<size_t>(width) * scale * sizeof(uint32_t);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const uint16_t*>(
            sourceBytes + static_cast<ptrdiff_t>(y) * sourcePitch);
        unsigned char* first = targetBytes + static_cast<ptrdiff_t>(y) * scale * targetPitch;
        row(line, width, scale, reinterpret_cast<uint32_t*>(first));
        for (int s = 1; s < scale; ++s) {
            std::memcpy(first + static_cast<ptrdiff_t>(s) * targetPitch, first, rowBytes);
        }
    }
}

void ConvertFrame(const uint16_t* source, int sourcePitch, int width, int height, int scale,
                  uint32_t* target, int targetPitch) {
    ConvertFrameWith(kBest, source, sourcePitch, width, height, scale, target, targetPitch);
}

}  // namespace platform::sdl
