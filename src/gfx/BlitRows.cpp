// The blitter's pixel loops: the plain forms, the SSE2 forms and the choice
// between them and the AVX2 forms (BlitAvx2.cpp).
#include "gfx/BlitRows.h"

#include <cstring>

#include "gfx/BlitSimd.h"
#include "gfx/Draw.h"

namespace blit {

namespace {

// Runs each blit mode over a rectangle with the loop that the current instruction set selects. The
// best set is detected once at start-up, and UseIsa can lower the choice from there. The plain
// loops do two jobs: they are the whole blit when no vector form is selected, and they finish the
// pixels an SSE2 row leaves over. Plain copies take no part in this choice and go by width alone.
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

void KeySse2(const Area& r, uint16_t key) {
    const __m128i vkey = _mm_set1_epi16(static_cast<short>(key));
    for (int j = 0; j < r.h; ++j) {
        const uint16_t* s = r.s + j * r.sPitch;
        uint16_t* d = r.d + j * r.dPitch;
        int i = 0;
        for (; i + 8 <= r.w; i += 8) {
            __m128i vs = Load8(s + i);
            Store8(d + i, Select8(_mm_cmpeq_epi16(vs, vkey), Load8(d + i), vs));
        }
        // The 0 to 7 pixels left over form an Area one row high, so its pitches are not used and
        // can be 0. A width of 21 takes two steps of eight and leaves 5; a width of 16 leaves
        // none, and the call does nothing.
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
            Store8(d + i, Blend8(Load8(s + i), Load8(d + i), va));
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
            __m128i vs = Load8(s + i);
            __m128i vd = Load8(d + i);
            // All eight pixels are blended, then the mask puts the old target value back where the
            // source is the key.
            Store8(d + i, Select8(_mm_cmpeq_epi16(vs, vkey), vd, Blend8(vs, vd, va)));
        }
        KeyBlendPlain(Area{s + i, 0, d + i, 0, r.w - i, 1}, key, a);
    }
}

Isa Detect() {
    // Fills in the processor data that the next call reads, as this runs during static
    // initialisation.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? Isa::Avx2 : Isa::Sse2;
}

#else

Isa Detect() {
    return Isa::Plain;
}

#endif

// Must stay above current, which is initialised from it: variables in one file are set up in the
// order they are defined.
const Isa kBest = Detect();
Isa current = kBest;

}  // namespace

Isa BestIsa() {
    return kBest;
}

Isa UseIsa(Isa isa) {
    Isa previous = current;
    // Relies on Isa listing the sets from weakest to strongest. Asking for Avx2 where the best is
    // Sse2 gives Sse2, so a loop the processor lacks is not selected. The returned value lets a
    // caller restore the earlier choice.
    current = isa > kBest ? kBest : isa;
    return previous;
}

void CopyPixels(const uint16_t* s, uint16_t* d, int n) {
    // Gives other files a callable form of the inline copy. For n = 21 it moves pixels 0-7, 8-15
    // and then 13-20; the overlap replaces a loop for the tail.
    CopyInline(s, d, n);
}

void CopyPixelsPortable(const uint16_t* s, uint16_t* d, int n) {
    CopyPortable(s, d, n);
}

void Copy(const Area& r) {
    const uint16_t* s = r.s;
    uint16_t* d = r.d;
    // The width is the same for every row, so the test is made once, outside the loops. Both
    // branches write the same pixels.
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
    // Reached when Plain is selected, and the only path in builds without the x86 forms.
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
