// PixelFont: a small built-in font of 3 x 5 pixel glyphs (digits, capital
// letters, and + - x : . / and the space) for the heads-up display's small
// print, drawn square by square at a whole-number scale, optionally
// blended. Lower-case letters are drawn as capitals, except "x", which is
// the multiplication sign; other characters are left out (their advance
// stays).
#pragma once

#include "gfx/Surface.h"
#include "util/Geometry.h"
#include "util/String.h"

constexpr int kPixelGlyphWidth = 3;
constexpr int kPixelGlyphHeight = 5;
// Characters drawn of one text; the rest is left out.
constexpr int kPixelTextMaxLength = 32;

// Pixels from one glyph to the next at `scale`.
int PixelTextAdvance(int scale);
// The text's width in pixels at `scale` (no gap after the last glyph).
int PixelTextWidth(const String& text, int scale);
// Draws the text with its top-left at (x, y), clipped to the surface.
// opacity 0..64 (64 opaque, 0 nothing); outline draws a border of
// `shadow` one scaled pixel wide around the glyphs, so the text reads on
// any background. At most kPixelTextMaxLength characters are drawn.
void DrawPixelText(GC* gc, int x, int y, const String& text, Color color, int scale,
                   int opacity = 64, bool outline = false, Color shadow = Color(0));

// The filled rectangle (edges inclusive) blended at opacity 0..64.
void BlendRect(GC* gc, int left, int top, int right, int bottom, Color color, int opacity);
