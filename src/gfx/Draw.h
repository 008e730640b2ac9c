// The drawing primitives: block transfer between surfaces (plain, colour
// keyed, blended, keyed and blended), outline and filled rectangles, the
// whole-surface fill, and the RGB565 blend they share. All work on the raw
// RGB565 pixels of the surface behind a GC; coordinates are pixels with y
// counted downwards from the top. A null gc draws nothing.
#pragma once

#include <cstdint>

#include "gfx/Surface.h"
#include "util/Geometry.h"

// Copies the sw x sh rectangle of `source` at (sx, sy) to (dx, dy) of the
// gc's surface, clipped to both surfaces. useKey: source pixels equal to
// key.ToPixel() are skipped. useAlpha: pixels are blended with opacity
// `alpha` (1.0 opaque), taken as a 0..64 integer by truncation; 0 draws
// nothing. Always returns true.
bool Blit(GC* gc, const Surface& source, int sx, int sy, int sw, int sh, int dx, int dy, int useKey,
          Color key, int useAlpha, float alpha);

// The outline of the rectangle (corners included), clipped pixel by pixel.
bool DrawRect(GC* gc, int left, int top, int right, int bottom, Color color);

// Every pixel with left <= x <= right and top <= y <= bottom; the parts
// outside the surface are left out.
bool FillRect(GC* gc, int left, int top, int right, int bottom, Color color);

// The whole surface.
bool FillAll(GC* gc, Color color);

// s over d with opacity a (0..64): red and blue are blended together in one
// word, green apart, each step rounded down.
inline uint16_t Blend(uint16_t s, uint16_t d, int a) {
    int32_t drb = d & 0xF81F;
    int32_t rb = drb + ((a * ((s & 0xF81F) - drb)) >> 6);
    int32_t dg = (d >> 5) & 0x3F;
    int32_t g = dg + ((a * (((s >> 5) & 0x3F) - dg)) >> 6);
    return static_cast<uint16_t>((rb & 0xF81F) | (g << 5));
}
