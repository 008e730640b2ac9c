// Internal to the conversion: one output row from one source row, in each
// instruction set, and what the SSE2 and AVX2 forms share. Everything with
// a body here has internal linkage, so each file compiles it for its own
// target.
#pragma once

#include <cstdint>
#include <utility>

#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#define ZARNOTH_CONVERT_X86 1
#else
#define ZARNOTH_CONVERT_X86 0
#endif

namespace platform::sdl::convert {

// Writes width x scale XRGB8888 pixels at target: each of the width source
// pixels repeated scale times (scale >= 1). The vector forms write blocks
// of up to 8 from registers and hand wider ones to the plain form. Nothing
// outside the width x scale pixels is written, though some of them may be
// written twice.
void RowPlain(const uint16_t* source, int width, int scale, uint32_t* target);

#if ZARNOTH_CONVERT_X86
void RowSse2(const uint16_t* source, int width, int scale, uint32_t* target);
// SdlConvertAvx2.cpp; only called when the processor has AVX2.
void RowAvx2(const uint16_t* source, int width, int scale, uint32_t* target);

// The widening, lane by lane: a channel of n bits moved to the top of a
// 16-bit lane and multiplied by a constant, keeping the high half, comes
// out as the channel followed by its own top bits. For five bits
// (c << 11) x 0x108 >> 16 = c << 3 | c >> 2; for green's six,
// (g << 5) x 0x2080 >> 16 = g << 2 | g >> 4. Both exact: the two parts of
// each product never overlap.
constexpr short kRedMask = static_cast<short>(0xF800);
constexpr short kGreenMask = 0x07E0;
constexpr short kWiden5 = 0x108;
constexpr short kWiden6 = 0x2080;
constexpr short kOpaque = static_cast<short>(0xFF00);  // the unused top byte, set

// The order of four pixels in a block of `scale` (group k of four output
// pixels holds source pixels (4k + j) / scale), as a pshufd immediate.
template <int kScale, int kGroup>
constexpr int kSpread4 = ((4 * kGroup) / kScale) | (((4 * kGroup + 1) / kScale) << 2) |
                         (((4 * kGroup + 2) / kScale) << 4) | (((4 * kGroup + 3) / kScale) << 6);

// Where a row's steps start so that their stores fall on kAlign-byte
// boundaries: the first source pixel x below kAlign / 4 whose block of
// kScale output pixels starts on one, or 0 where none does.
template <int kScale, int kAlign>
inline int AlignedStart(const uint32_t* target) {
    const auto address = reinterpret_cast<uintptr_t>(target);
    for (int x = 0; x < kAlign / 4; ++x) {
        if (((address + uintptr_t{4} * kScale * static_cast<uintptr_t>(x)) & (kAlign - 1)) == 0) {
            return x;
        }
    }
    return 0;
}
#endif

}  // namespace platform::sdl::convert
