// Bakes the game's glyph strip from a TrueType font: the 95 printable ASCII
// glyphs, each squeezed into its fixed cell of the game's glyph table, as a
// coverage map. The two font bitmaps and every text label the compiler
// makes are drawn from this one map, so labels match the game's own text.
#pragma once

#include <string>
#include <vector>

#include "art/Image.h"

class GlyphStrip {
public:
    static constexpr int kWidth = 798;
    static constexpr int kHeight = 20;

    // Renders the strip from the font file. False when it cannot be read.
    bool Bake(const std::string& ttfPath, std::string* error);

    // Coverage 0..1 of strip pixel (x, y).
    float Coverage(int x, int y) const { return coverage[static_cast<size_t>(y) * kWidth + x]; }

    // "DATA\FONT.BMP": light glyphs with a gentle vertical shade on black.
    Image LightStrip() const;
    // "DATA\FONTBLACK.BMP": solid black glyphs on white (the outline font).
    Image BlackStrip() const;

    // Lays text out exactly as the game's font does (same cells, advances,
    // line feeds, skipped bytes) into a coverage image of its measured size.
    // Coverage is kept in the alpha channel; colour is white.
    Image TextMask(const std::string& text) const;
    int TextWidth(const std::string& text) const;

    // The solid part of a glyph pixel, as the outline font draws it.
    static bool Solid(float c) { return c >= 0.3f; }

private:
    std::vector<float> coverage = std::vector<float>(kWidth * kHeight, 0.0f);
};

// A bold display face rendered at any size, for the title logotype and the
// large banner words and digits (coverage in alpha, colour white).
bool RenderDisplayText(const std::string& ttfPath, const std::string& text, float pixelHeight,
                       float squeeze, Image* out, std::string* error);
