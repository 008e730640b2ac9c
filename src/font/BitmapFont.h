// BitmapFont: text drawn from a strip of 95 glyphs (codes 32 to 126), with
// measuring and the layout helpers that rewrite a text to fit a width: word
// wrap, full justification and centring.
//
// Characters are unsigned bytes. Codes 32 to 126 are drawn and measured, a
// line feed starts a new line, every other byte (the carriage return too)
// is skipped without moving the pen.
#pragma once

#include <memory>

#include "util/Geometry.h"
#include "util/String.h"

class GC;
class Surface;

class BitmapFont {
public:
    static constexpr int kFirstCode = 32;
    static constexpr int kLastCode = 126;
    static constexpr int kGlyphCount = kLastCode - kFirstCode + 1;
    static constexpr int kLineHeight = 20;

    // Builds the glyph table; the image stays empty until Load.
    BitmapFont();
    virtual ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Loads the glyph strip from a full game path; pixels of colorKey are
    // not drawn. False when the image cannot be loaded (already logged).
    bool Load(const String& path, Color colorKey);

    // Draws with the first glyph's top-left corner at (x, y) of the target
    // (a surface's GC, may be null: nothing drawn). Returns the number of
    // characters in the text. A font without an image draws nothing.
    int DrawText(GC* target, int x, int y, const String& text) const;

    // Pixels; the widest line, and 20 per line.
    int TextWidth(const String& text) const;
    int TextHeight(const String& text) const;

    // Each returns a new text laid out for a width in pixels.
    // Greedy word wrap, breaking with "\r\n".
    String Wrap(const String& text, int width) const;
    // Widens the gaps of every line that ends in a line feed and fills at
    // least 60 % of the width; the last line is left as it is.
    String Justify(const String& text, int width) const;
    // Puts spaces in front of every line to centre it.
    String Centre(const String& text, int width) const;

    // The glyph rectangle for a code 32..126 (inclusive edges, top 0,
    // bottom 20); the pen advance of that code.
    const Rect& Glyph(int code) const { return glyphs[code - kFirstCode]; }
    int Advance(int code) const;

    Surface* Image() const { return image.get(); }
    Color ColorKey() const { return colorKey; }

private:
    Rect glyphs[kGlyphCount];
    std::unique_ptr<Surface> image;  // never null; empty until Load
    Color colorKey;
};
