// The bitmap font: glyph table, drawing, measuring and the three layout
// helpers (wrap, justify, centre).
#include "font/BitmapFont.h"

#include <string>

#include "gfx/Draw.h"
#include "gfx/Surface.h"

namespace {

// Left edge of each glyph in the strip, codes 32 to 126. A glyph ends where
// the next begins, except 'i' (one column of gap before 'j') and '~'.
constexpr int kLeftEdges[BitmapFont::kGlyphCount] = {
    0,   4,   8,   14,  27,  37,  49,  59,  65,  71,  77,  85,  92,  96,  102, 105,  // 32..47
    113, 122, 129, 138, 147, 156, 165, 174, 183, 192, 201, 205, 209, 215, 223, 229,  // 48..63
    237, 251, 262, 271, 280, 291, 300, 309, 319, 331, 339, 349, 358, 366, 379, 391,  // 64..79
    403, 411, 424, 433, 443, 453, 464, 474, 489, 500, 510, 521, 527, 535, 541, 550,  // 80..95
    559, 567, 575, 584, 592, 601, 609, 617, 625, 633, 637, 643, 652, 656, 667, 675,  // 96..111
    683, 691, 699, 706, 713, 720, 728, 735, 746, 755, 763, 771, 777, 783, 789,       // 112..126
};
// 'j' starts at 637, so the table alone would give 'i' the gap column as well.
constexpr int kRightOfI = 636;
// '~' is the last entry and has no next edge to end at.
constexpr int kRightOfTilde = 798;

bool Printable(unsigned char c) {
    return c >= BitmapFont::kFirstCode && c <= BitmapFont::kLastCode;
}

String ToString(const std::string& text) {
    String result;
    result.AppendBytes(text.data(), static_cast<int>(text.size()));
    return result;
}

// The lines of a text: each up to and including its line feed, and a last
// one without it (possibly empty).
template <typename Visit>
void ForEachLine(const String& text, Visit visit) {
    const char* bytes = text.CStr();
    const int length = text.Length();
    int start = 0;
    for (int i = 0; i < length; ++i) {
        if (bytes[i] == '\n') {
            visit(start, i + 1 - start, true);
            start = i + 1;
        }
    }
    // Runs even when nothing is left: "a\nb\n" gives "a\n", "b\n" and an empty piece flagged
    // false.
    visit(start, length - start, false);
}

}  // namespace

// Cuts the strip into one rectangle per character, from its own left edge to the next one's: 'A'
// runs from 251 to 262, 11 columns wide. Drawing and measuring both use these rectangles, so they
// agree on widths.
BitmapFont::BitmapFont() : image(std::make_unique<Surface>()) {
    for (int i = 0; i < kGlyphCount; ++i) {
        const int code = kFirstCode + i;
        int right = 0;
        if (code == 'i') {
            right = kRightOfI;
        } else if (code == kLastCode) {
            right = kRightOfTilde;
        } else {
            // In range, because the last code was handled in the branch before.
            right = kLeftEdges[i + 1];
        }
        glyphs[i] = Rect(kLeftEdges[i], 0, right, kLineHeight);
    }
}

BitmapFont::~BitmapFont() = default;

bool BitmapFont::Load(const String& path, Color key) {
    colorKey = key;
    return image->LoadFromBmp(path);
}

// Codes outside the table take no room, so the carriage returns that Wrap adds don't count towards
// a line's width.
int BitmapFont::Advance(int code) const {
    if (code < kFirstCode || code > kLastCode) {
        return 0;
    }
    const Rect& glyph = Glyph(code);
    // 3 columns for 'i', from 633 to 636; with the gap added back, the pen moves on by 4.
    const int columns = glyph.Right() - glyph.Left();
    // The strip leaves one column of gap after 'i'.
    return code == 'i' ? columns + 1 : columns;
}

int BitmapFont::DrawText(GC* target, int x, int y, const String& text) const {
    // Without a target or a loaded image the text is still walked through, and the same length is
    // returned.
    const bool canDraw = target != nullptr && image->Width() > 0;
    const int x0 = x;
    const int length = text.Length();
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text.CStr()[i]);
        if (Printable(c)) {
            const Rect& glyph = Glyph(c);
            if (canDraw) {
                Blit(target, *image, glyph.Left(), 0, glyph.Right() - glyph.Left(), kLineHeight, x,
                     y, 1, colorKey, 0, 0.0f);
            }
            x += Advance(c);
        } else if (c == '\n') {
            // Back to the column the caller gave, not to the left border.
            x = x0;
            y += kLineHeight;
        }
    }
    return length;
}

namespace {

int MeasureWidth(const BitmapFont& font, const char* bytes, int length) {
    int widest = 0;
    int line = 0;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') {
            line = 0;
        } else {
            line += font.Advance(c);
        }
        // Checked after each character, so a last line without a line feed counts too.
        if (line > widest) {
            widest = line;
        }
    }
    return widest;
}

}  // namespace

int BitmapFont::TextWidth(const String& text) const {
    return MeasureWidth(*this, text.CStr(), text.Length());
}

int BitmapFont::TextHeight(const String& text) const {
    // Starts at 1 for the line after the last line feed: an empty text is one line high, "a\n"
    // two.
    int lines = 1;
    for (int i = 0; i < text.Length(); ++i) {
        if (text.CStr()[i] == '\n') {
            ++lines;
        }
    }
    return kLineHeight * lines;
}

String BitmapFont::Wrap(const String& text, int width) const {
    const char* bytes = text.CStr();
    const int length = text.Length();
    std::string result;
    std::string line;
    int lineStart = 0;  // where `line` starts in the text
    int i = 0;
    while (i < length) {
        const char c = bytes[i];
        line.push_back(c);
        if (c == '\n') {
            result += line;
            line.clear();
            lineStart = ++i;
            continue;
        }
        // A line must stay narrower than `width`; one that reaches it exactly is broken.
        if (MeasureWidth(*this, line.data(), static_cast<int>(line.size())) < width) {
            ++i;
            continue;
        }
        const size_t space = line.rfind(' ');
        if (space != std::string::npos) {
            // Break before the last space; what followed it is read again
            // into the next line.
            line.resize(space);
            // If "ab c" gets too wide, the space is at 2: the line becomes "ab", and reading
            // resumes at index 3 with 'c'. The space itself is dropped.
            i = lineStart + static_cast<int>(space) + 1;
        } else {
            // With no space to break at, the word is split after this character. Moving on here
            // also ends the loop when `width` is less than one character.
            ++i;
        }
        result += line;
        result += "\r\n";
        line.clear();
        lineStart = i;
    }
    result += line;
    return ToString(result);
}

String BitmapFont::Justify(const String& text, int width) const {
    const char* bytes = text.CStr();
    const int space = Advance(' ');
    std::string result;
    ForEachLine(text, [&](int start, int count, bool endsInLineFeed) {
        const char* line = bytes + start;
        // The text's last line has no line feed and keeps its natural spacing.
        if (!endsInLineFeed) {
            result.append(line, static_cast<size_t>(count));
            return;
        }
        // Gaps: spaces not preceded by a space in the text, so a run counts
        // once; a space after the previous line's line feed counts too.
        int gaps = 0;
        for (int i = 0; i < count; ++i) {
            if (line[i] == ' ' && start + i > 0 && bytes[start + i - 1] != ' ') {
                ++gaps;
            }
        }
        const int lineWidth = MeasureWidth(*this, line, count);
        const float filled = static_cast<float>(lineWidth) / static_cast<float>(width);
        // Lines filling less than 60 percent stay as they are; at a width of 200 that is below
        // 120. The negated test also catches the undefined 0 / 0 of an empty line at width 0.
        if (!(filled >= 0.6f)) {
            result.append(line, static_cast<size_t>(count));
            return;
        }
        // Whole spaces only. At width 200, a line of 170 leaves 30 / 4 = 7 spaces; three gaps get
        // 3, 2 and 2, the remainder going to the first ones.
        const int extra = (width - lineWidth) / space;
        int k = 0;
        for (int i = 0; i < count; ++i) {
            result.push_back(line[i]);
            if (extra > 0 && i > 0 && line[i] == ' ' && line[i - 1] != ' ') {
                // gaps >= 1 here: this space was counted above.
                const int add = extra / gaps + (k < extra % gaps ? 1 : 0);
                result.append(static_cast<size_t>(add), ' ');
                ++k;
            }
        }
    });
    return ToString(result);
}

String BitmapFont::Centre(const String& text, int width) const {
    const char* bytes = text.CStr();
    const int space = Advance(' ');
    std::string result;
    ForEachLine(text, [&](int start, int count, bool endsInLineFeed) {
        // Otherwise a text ending in a line feed would gain trailing spaces.
        if (!endsInLineFeed && count == 0) {
            return;
        }
        // At width 200, a line of 150 leaves 50 / 4 = 12 spaces, of which 6 go in front.
        const int spare = (width - MeasureWidth(*this, bytes + start, count)) / space;
        // Also keeps the negative spare of an overlong line from being cast to a huge count.
        if (spare / 2 >= 1) {
            result.append(static_cast<size_t>(spare / 2), ' ');
        }
        result.append(bytes + start, static_cast<size_t>(count));
    });
    return ToString(result);
}
