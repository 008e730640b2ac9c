// PixelFont: the glyph table and the drawing of small print.
#include "gfx/PixelFont.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "gfx/Draw.h"

namespace {

// Each glyph is five rows of three bits, the top row first, bit 2 the left
// column.
struct Glyph {
    char code;
    uint8_t rows[kPixelGlyphHeight];
};

constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'x', {0, 5, 2, 5, 0}}, {'+', {0, 2, 7, 2, 0}}, {'-', {0, 0, 7, 0, 0}}, {':', {0, 2, 0, 2, 0}},
    {'.', {0, 0, 0, 0, 2}}, {'/', {1, 1, 2, 4, 4}},
};

// The index in kGlyphs of each character code below 128, or -1.
struct GlyphIndex {
    int8_t of[128];
};

constexpr GlyphIndex MakeGlyphIndex() {
    GlyphIndex index{};
    for (int c = 0; c < 128; ++c) {
        index.of[c] = -1;
        const int wanted = c >= 'a' && c <= 'z' && c != 'x' ? c - 'a' + 'A' : c;
        for (int i = 0; i < static_cast<int>(std::size(kGlyphs)); ++i) {
            if (kGlyphs[i].code == wanted) {
                index.of[c] = static_cast<int8_t>(i);
            }
        }
    }
    return index;
}

constexpr GlyphIndex kGlyphIndex = MakeGlyphIndex();

const Glyph* Find(int c) {
    if (c < 0 || c >= 128 || kGlyphIndex.of[c] < 0) {
        return nullptr;
    }
    return &kGlyphs[kGlyphIndex.of[c]];
}

Surface* TargetOf(GC* gc) {
    Surface* target = gc != nullptr ? gc->surface : nullptr;
    return target != nullptr && target->Width() > 0 ? target : nullptr;
}

// The part of the rectangle (edges inclusive) on the surface filled with
// `pixel`, or blended at opacity 1..63.
void BlendClipped(Surface* target, int left, int top, int right, int bottom, uint16_t pixel,
                  int opacity) {
    const int x0 = std::max(left, 0);
    const int x1 = std::min(right, target->Width() - 1);
    const int y0 = std::max(top, 0);
    const int y1 = std::min(bottom, target->Height() - 1);
    for (int y = y0; y <= y1 && x0 <= x1; ++y) {
        uint16_t* row = target->Row(y);
        if (opacity >= 64) {
            std::fill(row + x0, row + x1 + 1, pixel);
            continue;
        }
        for (int x = x0; x <= x1; ++x) {
            row[x] = Blend(pixel, row[x], opacity);
        }
    }
}

}  // namespace

int PixelTextAdvance(int scale) {
    return (kPixelGlyphWidth + 1) * std::max(scale, 1);
}

int PixelTextWidth(const String& text, int scale) {
    const int n = text.Length();
    return n > 0 ? n * PixelTextAdvance(scale) - std::max(scale, 1) : 0;
}

void BlendRect(GC* gc, int left, int top, int right, int bottom, Color color, int opacity) {
    Surface* target = TargetOf(gc);
    if (target == nullptr || opacity <= 0) {
        return;
    }
    if (opacity >= 64) {
        FillRect(gc, left, top, right, bottom, color);
        return;
    }
    BlendClipped(target, left, top, right, bottom, color.ToPixel(), opacity);
}

void DrawPixelText(GC* gc, int x, int y, const String& text, Color color, int scale, int opacity,
                   bool outline, Color shadow) {
    Surface* target = TargetOf(gc);
    if (target == nullptr || opacity <= 0) {
        return;
    }
    const int size = std::max(scale, 1);
    const uint16_t lit = color.ToPixel();
    const uint16_t border = shadow.ToPixel();
    // The text as a mask of glyph pixels with a border of one: 2 where a
    // glyph is lit, 1 where the outline goes, so each pixel is drawn once
    // (and a fading text fades evenly).
    const int length = std::min(text.Length(), kPixelTextMaxLength);
    constexpr int kRows = kPixelGlyphHeight + 2;
    constexpr int kColumns = kPixelTextMaxLength * (kPixelGlyphWidth + 1) + 2;
    uint8_t mask[kRows][kColumns] = {};
    const int columns = length * (kPixelGlyphWidth + 1) + 2;
    for (int i = 0; i < length; ++i) {
        const Glyph* glyph = Find(text.CharAt(i));
        for (int row = 0; glyph != nullptr && row < kPixelGlyphHeight; ++row) {
            for (int column = 0; column < kPixelGlyphWidth; ++column) {
                if ((glyph->rows[row] & (4 >> column)) != 0) {
                    mask[row + 1][i * (kPixelGlyphWidth + 1) + column + 1] = 2;
                }
            }
        }
    }
    if (outline) {
        // A cell not lit with a lit one among its eight neighbours: lit
        // cells spread one column each way, then one row each way.
        uint8_t wide[kRows][kColumns] = {};
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < columns; ++column) {
                wide[row][column] = static_cast<uint8_t>(
                    (mask[row][column] | (column > 0 ? mask[row][column - 1] : 0) |
                     (column + 1 < columns ? mask[row][column + 1] : 0)) != 0);
            }
        }
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const bool near = wide[row][column] != 0 ||
                                  (row > 0 && wide[row - 1][column] != 0) ||
                                  (row + 1 < kRows && wide[row + 1][column] != 0);
                if (mask[row][column] == 0 && near) {
                    mask[row][column] = 1;
                }
            }
        }
    }
    // Each run of neighbouring cells of one kind in a row as one rectangle:
    // the same pixels, each still drawn once.
    for (int row = 0; row < kRows; ++row) {
        const int top = y + (row - 1) * size;
        for (int column = 0; column < columns;) {
            const uint8_t kind = mask[row][column];
            int end = column + 1;
            while (end < columns && mask[row][end] == kind) {
                ++end;
            }
            if (kind != 0) {
                BlendClipped(target, x + (column - 1) * size, top, x + (end - 1) * size - 1,
                             top + size - 1, kind == 2 ? lit : border, opacity);
            }
            column = end;
        }
    }
}
