// Internal to the blitter: what the SSE2 and AVX2 loops share. Everything
// here has internal linkage, so each file compiles it for its own target.
#pragma once

#include <cstdint>
#include <cstring>

#include "gfx/BlitRows.h"

#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#define ZARNOTH_BLIT_X86 1
#else
#define ZARNOTH_BLIT_X86 0
#endif

namespace blit {

// n pixels with plain moves, where the x86 ones are not compiled; source
// and target do not overlap. Short runs, the common case in sprites, take
// two overlapping moves.
static inline void CopyPortable(const uint16_t* s, uint16_t* d, int n) {
    if (n > 8) {
        std::memcpy(d, s, static_cast<size_t>(n) * 2);
    } else if (n >= 4) {
        uint64_t head, tail;
        std::memcpy(&head, s, 8);
        std::memcpy(&tail, s + n - 4, 8);
        std::memcpy(d, &head, 8);
        std::memcpy(d + n - 4, &tail, 8);
    } else if (n >= 2) {
        uint32_t head, tail;
        std::memcpy(&head, s, 4);
        std::memcpy(&tail, s + n - 2, 4);
        std::memcpy(d, &head, 4);
        std::memcpy(d + n - 2, &tail, 4);
    } else if (n == 1) {
        d[0] = s[0];
    }
}

// n pixels; source and target do not overlap.
static inline void CopyInline(const uint16_t* s, uint16_t* d, int n) {
#if ZARNOTH_BLIT_X86
    if (n >= 8) {
        int i = 0;
        for (; i + 8 < n; i += 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 8),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 8)));
        return;
    }
#endif
    CopyPortable(s, d, n);
}

#if ZARNOTH_BLIT_X86
static inline __m128i Load8(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
static inline void Store8(uint16_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Eight Blend(s, d, a) at once; va holds a in every lane. Each channel
// gets its own 16-bit lane: blending red and blue in one word and rounding
// down gives the same bits as blending red alone and blue alone and
// rounding each down, since the red part of a x (s - d) is a multiple of
// 2048, so its 64th is exact, and blue's part stays within one red step.
static inline __m128i Blend8(__m128i s, __m128i d, __m128i va) {
    const __m128i six = _mm_set1_epi16(0x3F);
    const __m128i five = _mm_set1_epi16(0x1F);
    __m128i sr = _mm_srli_epi16(s, 11);
    __m128i dr = _mm_srli_epi16(d, 11);
    __m128i sg = _mm_and_si128(_mm_srli_epi16(s, 5), six);
    __m128i dg = _mm_and_si128(_mm_srli_epi16(d, 5), six);
    __m128i sb = _mm_and_si128(s, five);
    __m128i db = _mm_and_si128(d, five);
    __m128i r = _mm_add_epi16(dr, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sr, dr), va), 6));
    __m128i g = _mm_add_epi16(dg, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sg, dg), va), 6));
    __m128i b = _mm_add_epi16(db, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sb, db), va), 6));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

// Where mask is set keep d, elsewhere take v.
static inline __m128i Select8(__m128i mask, __m128i d, __m128i v) {
    return _mm_or_si128(_mm_and_si128(mask, d), _mm_andnot_si128(mask, v));
}

// BlitAvx2.cpp; only called when the processor has AVX2.
void KeyAvx2(const Area& area, uint16_t key);
void BlendAvx2(const Area& area, int a);
void KeyBlendAvx2(const Area& area, uint16_t key, int a);
#endif

}  // namespace blit
