// Internal to the blitter: the per-row pixel loops of each blit mode. Each
// gives bit for bit the result of Blend() (gfx/Draw.h) pixel by pixel; the
// fast forms use SSE2 on x86-64 and plain loops elsewhere. Source and
// target rows must not overlap.
#pragma once

#include <cstdint>

namespace blit {

// n pixels from s to d.
void CopyRow(const uint16_t* s, uint16_t* d, int n);
// Pixels of s other than key to d.
void KeyRow(const uint16_t* s, uint16_t* d, int n, uint16_t key);
// d = Blend(s, d, a) for 1 <= a <= 64.
void BlendRow(const uint16_t* s, uint16_t* d, int n, int a);
// The same for the pixels of s other than key.
void KeyBlendRow(const uint16_t* s, uint16_t* d, int n, uint16_t key, int a);

// Plain one-pixel-at-a-time forms, the reference the fast forms match.
void KeyRowPlain(const uint16_t* s, uint16_t* d, int n, uint16_t key);
void BlendRowPlain(const uint16_t* s, uint16_t* d, int n, int a);
void KeyBlendRowPlain(const uint16_t* s, uint16_t* d, int n, uint16_t key, int a);

}  // namespace blit
