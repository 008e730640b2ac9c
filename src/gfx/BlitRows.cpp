// The per-row loops of the blitter. The SSE2 blend works on eight pixels at
// a time with each channel in its own 16-bit lane: blending red and blue in
// one word and rounding down gives the same bits as blending red alone and
// blue alone and rounding each down, because the red part of a x (s - d) is
// a multiple of 64 x 2048 / 64 and blue's contribution stays below one red
// step.
#include "gfx/BlitRows.h"

#include <cstring>

#include "gfx/Draw.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define ZARNOTH_BLIT_SSE2 1
#endif

namespace blit {

void KeyRowPlain(const uint16_t* s, uint16_t* d, int n, uint16_t key) {
    for (int i = 0; i < n; ++i) {
        if (s[i] != key) {
            d[i] = s[i];
        }
    }
}

void BlendRowPlain(const uint16_t* s, uint16_t* d, int n, int a) {
    for (int i = 0; i < n; ++i) {
        d[i] = Blend(s[i], d[i], a);
    }
}

void KeyBlendRowPlain(const uint16_t* s, uint16_t* d, int n, uint16_t key, int a) {
    for (int i = 0; i < n; ++i) {
        if (s[i] != key) {
            d[i] = Blend(s[i], d[i], a);
        }
    }
}

void CopyRow(const uint16_t* s, uint16_t* d, int n) {
    std::memcpy(d, s, static_cast<size_t>(n) * 2);
}

#if ZARNOTH_BLIT_SSE2

namespace {

inline __m128i Load(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(uint16_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Eight Blend(s, d, a) at once; va holds a in every lane.
inline __m128i Blend8(__m128i s, __m128i d, __m128i va) {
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
inline __m128i Select(__m128i mask, __m128i d, __m128i v) {
    return _mm_or_si128(_mm_and_si128(mask, d), _mm_andnot_si128(mask, v));
}

}  // namespace

void KeyRow(const uint16_t* s, uint16_t* d, int n, uint16_t key) {
    const __m128i vkey = _mm_set1_epi16(static_cast<short>(key));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i vs = Load(s + i);
        __m128i mask = _mm_cmpeq_epi16(vs, vkey);
        Store(d + i, Select(mask, Load(d + i), vs));
    }
    KeyRowPlain(s + i, d + i, n - i, key);
}

void BlendRow(const uint16_t* s, uint16_t* d, int n, int a) {
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Store(d + i, Blend8(Load(s + i), Load(d + i), va));
    }
    BlendRowPlain(s + i, d + i, n - i, a);
}

void KeyBlendRow(const uint16_t* s, uint16_t* d, int n, uint16_t key, int a) {
    const __m128i vkey = _mm_set1_epi16(static_cast<short>(key));
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i vs = Load(s + i);
        __m128i vd = Load(d + i);
        __m128i mask = _mm_cmpeq_epi16(vs, vkey);
        Store(d + i, Select(mask, vd, Blend8(vs, vd, va)));
    }
    KeyBlendRowPlain(s + i, d + i, n - i, key, a);
}

#else

void KeyRow(const uint16_t* s, uint16_t* d, int n, uint16_t key) {
    KeyRowPlain(s, d, n, key);
}
void BlendRow(const uint16_t* s, uint16_t* d, int n, int a) {
    BlendRowPlain(s, d, n, a);
}
void KeyBlendRow(const uint16_t* s, uint16_t* d, int n, uint16_t key, int a) {
    KeyBlendRowPlain(s, d, n, key, a);
}

#endif

}  // namespace blit
