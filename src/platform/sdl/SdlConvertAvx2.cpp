// The AVX2 form of the conversion: sixteen pixels widened at a time with
// the same multiplies as the SSE2 form (see SdlConvertRows.h), then spread
// into their blocks by lane permutes.
// Compiled for AVX2 function by function; called only when the processor
// has it.
#include "platform/sdl/SdlConvertRows.h"

#if ZARNOTH_CONVERT_X86

#define AVX2 __attribute__((target("avx2")))

namespace platform::sdl::convert {
namespace {

// Sixteen pixels widened: pixels 0..7 in `first`, 8..15 in `second`. The
// unpacks work within 128-bit lanes, so the quarters are put in the order
// 0, 2, 1, 3 first.
AVX2 inline void Widen16(__m256i v, __m256i* first, __m256i* second) {
    v = _mm256_permute4x64_epi64(v, 0xD8);
    const __m256i red = _mm256_mulhi_epu16(_mm256_and_si256(v, _mm256_set1_epi16(kRedMask)),
                                           _mm256_set1_epi16(kWiden5));
    const __m256i green = _mm256_mulhi_epu16(_mm256_and_si256(v, _mm256_set1_epi16(kGreenMask)),
                                             _mm256_set1_epi16(kWiden6));
    const __m256i blue = _mm256_mulhi_epu16(_mm256_slli_epi16(v, 11), _mm256_set1_epi16(kWiden5));
    const __m256i high = _mm256_or_si256(red, _mm256_set1_epi16(kOpaque));
    const __m256i low = _mm256_or_si256(_mm256_slli_epi16(green, 8), blue);
    *first = _mm256_unpacklo_epi16(low, high);
    *second = _mm256_unpackhi_epi16(low, high);
}

// Which source pixel each of group k's eight output pixels repeats.
template <int kScale, int kGroup>
AVX2 inline __m256i SpreadIndex() {
    constexpr int k = 8 * kGroup;
    return _mm256_setr_epi32(k / kScale, (k + 1) / kScale, (k + 2) / kScale, (k + 3) / kScale,
                             (k + 4) / kScale, (k + 5) / kScale, (k + 6) / kScale,
                             (k + 7) / kScale);
}

// Eight widened pixels written as 8 x kScale output pixels.
template <int kScale, int... kGroup>
AVX2 inline void Spread8(__m256i pixels, uint32_t* target, std::integer_sequence<int, kGroup...>) {
    if constexpr (kScale == 1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), pixels);
    } else {
        (_mm256_storeu_si256(reinterpret_cast<__m256i*>(target + std::ptrdiff_t{8} * kGroup),
                             _mm256_permutevar8x32_epi32(pixels, SpreadIndex<kScale, kGroup>())),
         ...);
    }
}

// Sixteen source pixels from x written as their 16 x kScale output pixels.
template <int kScale>
AVX2 inline void Avx2Step(const uint16_t* source, int x, uint32_t* target) {
    constexpr auto kGroups = std::make_integer_sequence<int, kScale>();
    __m256i first, second;
    Widen16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x)), &first, &second);
    Spread8<kScale>(first, target + std::ptrdiff_t{x} * kScale, kGroups);
    Spread8<kScale>(second, target + std::ptrdiff_t{x + 8} * kScale, kGroups);
}

// Rows of 16 pixels or more are written in steps of 16 from registers:
// the steps start where their stores fall on 32-byte boundaries, after one
// step from the row's start, and a last step ends at the row's end; the
// overlaps write the same values twice. Shorter rows go to SSE2.
template <int kScale>
AVX2 void Avx2Scaled(const uint16_t* source, int width, uint32_t* target) {
    if (width < 16) {
        RowSse2(source, width, kScale, target);
        return;
    }
    int x = AlignedStart<kScale, 32>(target);
    if (x > 0) {
        Avx2Step<kScale>(source, 0, target);
    }
    for (; x + 16 <= width; x += 16) {
        Avx2Step<kScale>(source, x, target);
    }
    if (x < width) {
        Avx2Step<kScale>(source, width - 16, target);
    }
}

}  // namespace

AVX2 void RowAvx2(const uint16_t* source, int width, int scale, uint32_t* target) {
    switch (scale) {
        case 1:
            return Avx2Scaled<1>(source, width, target);
        case 2:
            return Avx2Scaled<2>(source, width, target);
        case 3:
            return Avx2Scaled<3>(source, width, target);
        case 4:
            return Avx2Scaled<4>(source, width, target);
        case 5:
            return Avx2Scaled<5>(source, width, target);
        case 6:
            return Avx2Scaled<6>(source, width, target);
        case 7:
            return Avx2Scaled<7>(source, width, target);
        case 8:
            return Avx2Scaled<8>(source, width, target);
        default:
            return RowPlain(source, width, scale, target);
    }
}

}  // namespace platform::sdl::convert

#endif
