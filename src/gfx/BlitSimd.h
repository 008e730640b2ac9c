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

// n pixels; source and target do not overlap. Short runs, the common case
// in sprites, are copied in a few overlapping moves.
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
    if (n >= 4) {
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

#if ZARNOTH_BLIT_X86
// BlitAvx2.cpp; only called when the processor has AVX2.
void KeyAvx2(const Area& area, uint16_t key);
void BlendAvx2(const Area& area, int a);
void KeyBlendAvx2(const Area& area, uint16_t key, int a);
#endif

}  // namespace blit
