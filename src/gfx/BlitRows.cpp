// The blitter's pixel loops: the plain forms, the SSE2 forms and the choice
// between them and the AVX2 forms (BlitAvx2.cpp).
//
// The vector blends work with each channel in its own 16-bit lane. Blending
// red and blue in one word and rounding down gives the same bits as
// blending red alone and blue alone and rounding each down: the red part of
// a x (s - d) is a multiple of 2048, so its 64th is exact, and blue's
// contribution stays within one red step below.
#include "gfx/BlitRows.h"

#include <cstring>

#include "gfx/BlitSimd.h"
#include "gfx/Draw.h"

namespace blit {

namespace {

void KeyPlain(const Area& r, uint16_t key) {
    for (int j = 0; j < r.h; ++j) {
        const uint16_t* s = r.s + j * r.sPitch;
        uint16_t* d = r.d + j * r.dPitch;
        for (int i = 0; i < r.w; ++i) {
            if (s[i] != key) {
                d[i] = s[i];
            }
        }
    }
}

void BlendPlain(const Area& r, int a) {
    for (int j = 0; j < r.h; ++j) {
        const uint16_t* s = r.s + j * r.sPitch;
        uint16_t* d = r.d + j * r.dPitch;
        for (int i = 0; i < r.w; ++i) {
            d[i] = ::Blend(s[i], d[i], a);
        }
    }
}

void KeyBlendPlain(const Area& r, uint16_t key, int a) {
    for (int j = 0; j < r.h; ++j) {
        const uint16_t* s = r.s + j * r.sPitch;
        uint16_t* d = r.d + j * r.dPitch;
        for (int i = 0; i < r.w; ++i) {
            if (s[i] != key) {
                d[i] = ::Blend(s[i], d[i], a);
            }
        }
    }
}

#if ZARNOTH_BLIT_X86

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

void KeySse2(const Area& r, uint16_t key) {
    const __m128i vkey = _mm_set1_epi16(static_cast<short>(key));
    for (int j = 0; j < r.h; ++j) {
        const uint16_t* s = r.s + j * r.sPitch;
        uint16_t* d = r.d + j * r.dPitch;
        int i = 0;
        for (; i + 8 <= r.w; i += 8) {
            __m128i vs = Load(s + i);
            Store(d + i, Select(_mm_cmpeq_epi16(vs, vkey), Load(d + i), vs));
        }
        KeyPlain(Area{s + i, 0, d + i, 0, r.w - i, 1}, key);
    }
}

void BlendSse2(const Area& r, int a) {
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    for (int j = 0; j < r.h; ++j) {
        const uint16_t* s = r.s + j * r.sPitch;
        uint16_t* d = r.d + j * r.dPitch;
        int i = 0;
        for (; i + 8 <= r.w; i += 8) {
            Store(d + i, Blend8(Load(s + i), Load(d + i), va));
        }
        BlendPlain(Area{s + i, 0, d + i, 0, r.w - i, 1}, a);
    }
}

void KeyBlendSse2(const Area& r, uint16_t key, int a) {
    const __m128i vkey = _mm_set1_epi16(static_cast<short>(key));
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    for (int j = 0; j < r.h; ++j) {
        const uint16_t* s = r.s + j * r.sPitch;
        uint16_t* d = r.d + j * r.dPitch;
        int i = 0;
        for (; i + 8 <= r.w; i += 8) {
            __m128i vs = Load(s + i);
            __m128i vd = Load(d + i);
            Store(d + i, Select(_mm_cmpeq_epi16(vs, vkey), vd, Blend8(vs, vd, va)));
        }
        KeyBlendPlain(Area{s + i, 0, d + i, 0, r.w - i, 1}, key, a);
    }
}

Isa Detect() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? Isa::Avx2 : Isa::Sse2;
}

#else

Isa Detect() {
    return Isa::Plain;
}

#endif

const Isa kBest = Detect();
Isa current = kBest;

}  // namespace

Isa BestIsa() {
    return kBest;
}

Isa UseIsa(Isa isa) {
    Isa previous = current;
    current = isa > kBest ? kBest : isa;
    return previous;
}

void CopyPixels(const uint16_t* s, uint16_t* d, int n) {
    CopyInline(s, d, n);
}

void Copy(const Area& r) {
    const uint16_t* s = r.s;
    uint16_t* d = r.d;
    if (r.w >= 128) {
        for (int j = 0; j < r.h; ++j, s += r.sPitch, d += r.dPitch) {
            std::memcpy(d, s, static_cast<size_t>(r.w) * 2);
        }
        return;
    }
    for (int j = 0; j < r.h; ++j, s += r.sPitch, d += r.dPitch) {
        CopyInline(s, d, r.w);
    }
}

void Key(const Area& r, uint16_t key) {
#if ZARNOTH_BLIT_X86
    if (current == Isa::Avx2) {
        return KeyAvx2(r, key);
    }
    if (current == Isa::Sse2) {
        return KeySse2(r, key);
    }
#endif
    KeyPlain(r, key);
}

void Blend(const Area& r, int a) {
#if ZARNOTH_BLIT_X86
    if (current == Isa::Avx2) {
        return BlendAvx2(r, a);
    }
    if (current == Isa::Sse2) {
        return BlendSse2(r, a);
    }
#endif
    BlendPlain(r, a);
}

void KeyBlend(const Area& r, uint16_t key, int a) {
#if ZARNOTH_BLIT_X86
    if (current == Isa::Avx2) {
        return KeyBlendAvx2(r, key, a);
    }
    if (current == Isa::Sse2) {
        return KeyBlendSse2(r, key, a);
    }
#endif
    KeyBlendPlain(r, key, a);
}

}  // namespace blit
