// Bakes the game's glyph strip from a TrueType font: the 95 printable ASCII
// glyphs, each squeezed into its fixed cell of the game's glyph table, as a
// coverage map, from which the two font bitmaps are drawn. The text labels
// the compiler makes are set in the same face at the same size, but with
// the face's own advance widths and kerning, as the fixed cells cannot.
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

    // Lays text out for a label: the strip's face and size, each glyph at
    // the face's advance width plus the kerning of its pair, line feeds 20
    // pixels apart, bytes outside 32..126 skipped. Coverage in the alpha
    // channel, colour white; the image is as wide as the widest line's ink.
    Image LabelMask(const std::string& text) const;
    int LabelWidth(const std::string& text) const;

    // The solid part of a glyph pixel, as the outline font draws it.
    static bool Solid(float c) { return c >= 0.3f; }

private:
    std::vector<unsigned char> ttf;  // the face, kept for the labels
    std::vector<float> coverage = std::vector<float>(kWidth * kHeight, 0.0f);
};

// A bold display face rendered at any size, for the title logotype and the
// large banner words and digits (coverage in alpha, colour white).
bool RenderDisplayText(const std::string& ttfPath, const std::string& text, float pixelHeight,
                       float squeeze, Image* out, std::string* error);
