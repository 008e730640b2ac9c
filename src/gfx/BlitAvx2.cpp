// The AVX2 forms of the keyed and blended loops: sixteen pixels at a time,
// then eight, with the same lane-per-channel blend as the SSE2 forms (see
// BlitSimd.h).
// Compiled for AVX2 function by function; called only when the processor
// has it.
#include "gfx/BlitSimd.h"
#include "gfx/Draw.h"

#if ZARNOTH_BLIT_X86

// Walks an Area row by row and covers each row in three parts: blocks of sixteen pixels, at most
// one block of eight through the shared SSE2 helpers, then up to seven single pixels. The keyed
// forms mask with Select, so target pixels under the key keep their value. The helpers here carry
// the attribute too, because their intrinsics need it.
#define AVX2 __attribute__((target("avx2")))

namespace blit {

namespace {

AVX2 inline __m256i Load(const uint16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
AVX2 inline void Store(uint16_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Works out d + ((s - d) x a >> 6) per channel. Differences lie within -63..63, so with a up to 64
// the product fits a signed lane. The arithmetic shift rounds negatives down: green 10 over 13 at
// a = 32 gives -96 >> 6 = -2, so 11.
AVX2 inline __m256i Blend16(__m256i s, __m256i d, __m256i va) {
    const __m256i six = _mm256_set1_epi16(0x3F);
    const __m256i five = _mm256_set1_epi16(0x1F);
    __m256i sr = _mm256_srli_epi16(s, 11);
    __m256i dr = _mm256_srli_epi16(d, 11);
    __m256i sg = _mm256_and_si256(_mm256_srli_epi16(s, 5), six);
    __m256i dg = _mm256_and_si256(_mm256_srli_epi16(d, 5), six);
    __m256i sb = _mm256_and_si256(s, five);
    __m256i db = _mm256_and_si256(d, five);
    __m256i r = _mm256_add_epi16(
        dr, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sr, dr), va), 6));
    __m256i g = _mm256_add_epi16(
        dg, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sg, dg), va), 6));
    __m256i b = _mm256_add_epi16(
        db, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sb, db), va), 6));
    // Each result lies between its source and target values, so no channel spills into its
    // neighbour and no mask is needed.
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b);
}

// Where mask is set keep d, elsewhere take v.
AVX2 inline __m256i Select(__m256i mask, __m256i d, __m256i v) {
    // The choice goes by the top bit of each mask byte; a 16-bit compare sets both bytes alike, so
    // a pixel is never split.
    return _mm256_blendv_epi8(v, d, mask);
}

}  // namespace

AVX2 void KeyAvx2(const Area& r, uint16_t key) {
    const __m256i vkey = _mm256_set1_epi16(static_cast<short>(key));
    for (int j = 0; j < r.h; ++j) {
        const uint16_t* s = r.s + j * r.sPitch;
        uint16_t* d = r.d + j * r.dPitch;
        int i = 0;
        for (; i + 16 <= r.w; i += 16) {
            __m256i vs = Load(s + i);
            Store(d + i, Select(_mm256_cmpeq_epi16(vs, vkey), Load(d + i), vs));
        }
        // Fewer than sixteen pixels remain, so one step of eight is enough: a width of 29 goes as
        // 16, 8 and 5 singles.
        if (i + 8 <= r.w) {
            __m128i vs = Load8(s + i);
            Store8(d + i,
                   Select8(_mm_cmpeq_epi16(vs, _mm256_castsi256_si128(vkey)), Load8(d + i), vs));
            i += 8;
        }
        for (; i < r.w; ++i) {
            if (s[i] != key) {
                d[i] = s[i];
            }
        }
    }
}

AVX2 void BlendAvx2(const Area& r, int a) {
    const __m256i va = _mm256_set1_epi16(static_cast<short>(a));
    for (int j = 0; j < r.h; ++j) {
        const uint16_t* s = r.s + j * r.sPitch;
        uint16_t* d = r.d + j * r.dPitch;
        int i = 0;
        for (; i + 16 <= r.w; i += 16) {
            Store(d + i, Blend16(Load(s + i), Load(d + i), va));
        }
        if (i + 8 <= r.w) {
            Store8(d + i, Blend8(Load8(s + i), Load8(d + i), _mm256_castsi256_si128(va)));
            i += 8;
        }
        for (; i < r.w; ++i) {
            // The leading :: is needed: inside this namespace the bare name finds the row loop
            // instead.
            d[i] = ::Blend(s[i], d[i], a);
        }
    }
}

AVX2 void KeyBlendAvx2(const Area& r, uint16_t key, int a) {
    const __m256i vkey = _mm256_set1_epi16(static_cast<short>(key));
    const __m256i va = _mm256_set1_epi16(static_cast<short>(a));
    for (int j = 0; j < r.h; ++j) {
        const uint16_t* s = r.s + j * r.sPitch;
        uint16_t* d = r.d + j * r.dPitch;
        int i = 0;
        for (; i + 16 <= r.w; i += 16) {
            __m256i vs = Load(s + i);
            __m256i vd = Load(d + i);
            // The key is compared with the source, not the result, so a blend that happens to
            // equal the key is still written.
            Store(d + i, Select(_mm256_cmpeq_epi16(vs, vkey), vd, Blend16(vs, vd, va)));
        }
        if (i + 8 <= r.w) {
            __m128i vs = Load8(s + i);
            __m128i vd = Load8(d + i);
            __m128i va8 = _mm256_castsi256_si128(va);
            Store8(d + i, Select8(_mm_cmpeq_epi16(vs, _mm256_castsi256_si128(vkey)), vd,
                                  Blend8(vs, vd, va8)));
            i += 8;
        }
        for (; i < r.w; ++i) {
            if (s[i] != key) {
                d[i] = ::Blend(s[i], d[i], a);
            }
        }
    }
}

}  // namespace blit

#endif
