// Internal to the blitter: the pixel loops of each blit mode over a clipped
// rectangle. Each gives bit for bit the result of Blend() (gfx/Draw.h)
// pixel by pixel. On x86-64 they run with AVX2 where the processor has it
// and SSE2 otherwise; elsewhere they are plain loops. Source and target
// must not overlap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace blit {

// w x h pixels: row j of the source starts at s + j x sPitch, of the target
// at d + j x dPitch (pitches in pixels; negative for bottom-up rows).
struct Area {
    const uint16_t* s;
    ptrdiff_t sPitch;
    uint16_t* d;
    ptrdiff_t dPitch;
    int w;
    int h;
};

void Copy(const Area& area);
// Pixels other than key.
void Key(const Area& area, uint16_t key);
// d = Blend(s, d, a) for 1 <= a <= 64.
void Blend(const Area& area, int a);
// The same for the pixels other than key.
void KeyBlend(const Area& area, uint16_t key, int a);

// n pixels from s to d, short runs without a call to memcpy.
void CopyPixels(const uint16_t* s, uint16_t* d, int n);
// The same with the plain moves alone, as builds without the x86 ones copy
// (the browser's).
void CopyPixelsPortable(const uint16_t* s, uint16_t* d, int n);

// The instruction sets the loops can use; tests run each form.
enum class Isa { Plain, Sse2, Avx2 };
// The best the processor has.
Isa BestIsa();
// Makes the loops use isa (at most BestIsa()); returns the previous one.
Isa UseIsa(Isa isa);

}  // namespace blit
