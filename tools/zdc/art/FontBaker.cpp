// Glyph strip and display text rendering with stb_truetype.
#define STB_TRUETYPE_IMPLEMENTATION
#include "art/FontBaker.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "font/BitmapFont.h"
#include "stb_truetype.h"

namespace {

// Returns false for an empty file as well as an unreadable one, so a caller that gets true can
// read from the start of the buffer.
bool ReadBytes(const std::string& path, std::vector<unsigned char>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !bytes->empty();
}

// Reads the first face of a TrueType file; info points into *ttf, which
// must outlive it. False with *error when the file is missing or no font.
bool LoadFont(const std::string& ttfPath, std::vector<unsigned char>* ttf, stbtt_fontinfo* info,
              std::string* error) {
    if (!ReadBytes(ttfPath, ttf)) {
        *error = "cannot read font " + ttfPath;
        return false;
    }
    // Index 0 picks the first face. The font info keeps a pointer to these bytes instead of
    // copying them, so the vector must not be resized or freed while info is in use.
    if (!stbtt_InitFont(info, ttf->data(), stbtt_GetFontOffsetForIndex(ttf->data(), 0))) {
        *error = "not a TrueType font: " + ttfPath;
        return false;
    }
    return true;
}

// Sharpens anti-aliased edges a little so small text reads crisply.
float Crisp(float c) {
    // Coverage up to 0.10 drops to nothing and from 0.90 up becomes solid. The power then lifts
    // the middle a little: 0.5 stays 0.5 after the stretch and ends near 0.55.
    c = std::clamp((c - 0.10f) / 0.80f, 0.0f, 1.0f);
    return std::pow(c, 0.85f);
}

// The em size and baseline of the strip: capitals run from row 5 to row 14,
// descenders reach row 17.
constexpr float kEmPixels = 14.0f;
constexpr float kBaseline = 15.0f;
constexpr float kNarrow = 0.92f;  // the cells are narrower than the face
constexpr float kWidest = 1.33f;  // how far a narrow glyph may be widened

}  // namespace

// Draws each printable ASCII glyph into its BitmapFont cell, working in coverage values from 0 to
// 1. The font bytes stay in ttf because LabelWidth and LabelMask open the face again on each call.
bool GlyphStrip::Bake(const std::string& ttfPath, std::string* error) {
    stbtt_fontinfo info;
    if (!LoadFont(ttfPath, &ttf, &info, error)) {
        // An empty ttf is how OpenFace knows there is no face, so after a failed load the label
        // methods fall back to the cell-based text. The coverage of an earlier bake is left as it
        // was.
        ttf.clear();
        return false;
    }
    std::fill(coverage.begin(), coverage.end(), 0.0f);
    BitmapFont table;
    float sy = stbtt_ScaleForMappingEmToPixels(&info, kEmPixels);
    // Starts at 33 because the space has no ink; its cell keeps the zero coverage set above.
    for (int code = 33; code <= 126; ++code) {
        const Rect& cell = table.Glyph(code);
        int cellWidth = cell.Right() - cell.Left();
        int advance, lsb;
        stbtt_GetCodepointHMetrics(&info, code, &advance, &lsb);
        int ux0, uy0, ux1, uy1;
        if (!stbtt_GetCodepointBox(&info, code, &ux0, &uy0, &ux1, &uy1))
            continue;
        float sx = sy * kNarrow;
        // The cells come from a wider face than this one: a glyph whose
        // advance falls well short of its cell is widened (by at most a
        // third), so that narrow letters such as f, t and r do not stand
        // apart from their neighbours in the game's text.
        const float natural = advance * sx;
        // With a table advance of 6 and a natural advance of 4 the ratio is 1.5, which is held to
        // 1.33. The lower bound of 1 means this step never narrows a glyph, and the test avoids
        // dividing by zero.
        if (natural > 0)
            sx *= std::clamp(table.Advance(code) / natural, 1.0f, kWidest);
        // Keep one free column in the cell (the gap to the next glyph).
        int room = std::max(1, cellWidth - 1);
        // Narrows only the horizontal scale, so the height still matches the other glyphs. In a
        // cell 8 wide the room is 7; a box of 1000 units at 0.008 would take 8 pixels, so the
        // scale becomes 0.007.
        if ((ux1 - ux0) * sx > room)
            sx = room / float(ux1 - ux0);
        int w, h, xoff, yoff;
        unsigned char* bitmap = stbtt_GetCodepointBitmap(&info, sx, sy, code, &w, &h, &xoff, &yoff);
        if (!bitmap)
            continue;
        // Centre the ink in the cell, on whole pixels.
        int left = (cellWidth - w) / 2;
        if (w > cellWidth)
            left = 0;
        // yoff runs from the baseline to the top of the bitmap and is negative above it: a capital
        // with yoff -10 starts at row 5.
        int top = int(kBaseline) + yoff;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int px = cell.Left() + left + x;
                int py = top + y;
                if (x + left < 0 || x + left >= cellWidth || py < 0 || py >= kHeight)
                    continue;
                float c = Crisp(bitmap[y * w + x] / 255.0f);
                float& dst = coverage[static_cast<size_t>(py) * kWidth + px];
                dst = std::max(dst, c);
            }
        }
        // stb_truetype allocated this bitmap, so it has to be released once for each glyph drawn.
        stbtt_FreeBitmap(bitmap, nullptr);
    }
    return true;
}

Image GlyphStrip::LightStrip() const {
    Image out(kWidth, kHeight, 0xFF000000u);
    for (int y = 0; y < kHeight; ++y) {
        // White at the top of the capitals, a pale ice blue at the baseline.
        float t = std::clamp((y - 5) / 11.0f, 0.0f, 1.0f);
        uint32_t shade = MixRgb(0xFFFFFF, 0xB4DCF4, t);
        for (int x = 0; x < kWidth; ++x) {
            float c = Coverage(x, y);
            if (c <= 0.0f)
                continue;
            // Eight steps of coverage keep the strip within one palette.
            int level = std::clamp(int(std::lround(c * 8.0f)), 1, 8);
            // Faint ink such as 0.03 rounds to level 0 and is raised to 1, so it still gets a
            // shade instead of being scaled to black.
            out.At(x, y) = Opaque(ScaleRgb(shade, level / 8.0f));
        }
    }
    return out;
}

// Each pixel is either black or white here, with no steps between, as decided by Solid.
Image GlyphStrip::BlackStrip() const {
    Image out(kWidth, kHeight, 0xFFFFFFFFu);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (Solid(Coverage(x, y)))
                out.At(x, y) = 0xFF000000u;
        }
    }
    return out;
}

// Gives the widest line in pixels. Characters outside 32 to 126 add nothing, the same rule
// TextMask uses, and TextMask relies on this width for its image.
int GlyphStrip::TextWidth(const std::string& text) const {
    BitmapFont table;
    int best = 0, line = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            line = 0;
        } else if (c >= 32 && c <= 126) {
            line += table.Advance(c);
        }
        best = std::max(best, line);
    }
    return best;
}

Image GlyphStrip::TextMask(const std::string& text) const {
    BitmapFont table;
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    // Empty text still gives an image one pixel wide and one line high.
    Image out(std::max(1, TextWidth(text)), kHeight * lines, 0);
    int x = 0, y = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            x = 0;
            y += kHeight;
            continue;
        }
        if (c < 32 || c > 126)
            continue;
        const Rect& cell = table.Glyph(c);
        for (int j = 0; j < kHeight; ++j) {
            for (int i = cell.Left(); i < cell.Right(); ++i) {
                float cov = Coverage(i, j);
                if (cov > 0)
                    out.Set(x + i - cell.Left(), y + j,
                            Argb(int(std::lround(cov * 255)), 255, 255, 255));
            }
        }
        // The pen moves by the table's advance, not by the width of the cell just copied.
        x += table.Advance(c);
    }
    return out;
}

namespace {

// One line of a label: where each printable glyph's pen stands, in pixels
// with fractions, and how far the ink reaches.
struct LabelLine {
    std::vector<std::pair<int, float>> glyphs;  // code, pen x
    // Also covers the advance of each glyph, so a trailing space widens the line although it draws
    // nothing.
    float inkRight = 0;
};

// Both LabelWidth and LabelMask lay text out here, so the measured width agrees with the drawn
// one. There is at least one line, even for empty text.
std::vector<LabelLine> LayOutLabel(const stbtt_fontinfo& info, const std::string& text, float sx,
                                   float sy) {
    std::vector<LabelLine> lines(1);
    float pen = 0;
    int previous = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            lines.emplace_back();
            pen = 0;
            // Zero means no glyph to kern against, so the first glyph of a new line is not pulled
            // by the last one of the line before.
            previous = 0;
            continue;
        }
        if (c < 32 || c > 126) {
            continue;
        }
        if (previous != 0) {
            pen += stbtt_GetCodepointKernAdvance(&info, previous, c) * sx;
        }
        int advance, lsb;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &lsb);
        int x0, y0, x1, y1;
        // The box is asked for at the pen's fraction of a pixel, the same shift LabelMask draws
        // with, because the shift can move the ink into another column.
        stbtt_GetCodepointBitmapBoxSubpixel(&info, c, sx, sy, pen - std::floor(pen), 0, &x0, &y0,
                                            &x1, &y1);
        LabelLine& line = lines.back();
        line.glyphs.emplace_back(c, pen);
        // With the pen at 10.6, an advance of 6 and x1 at 7, the advance ends at 16.6 but the ink
        // at 10 + 7 = 17, so 17 is kept.
        line.inkRight = std::max(
            {line.inkRight, pen + advance * sx, x1 > x0 ? std::floor(pen) + float(x1) : 0.0f});
        pen += advance * sx;
        previous = c;
    }
    return lines;
}

// The kept face; false before a successful Bake.
bool OpenFace(const std::vector<unsigned char>& ttf, stbtt_fontinfo* info) {
    return !ttf.empty() &&
           stbtt_InitFont(info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0));
}

int WidestLine(const std::vector<LabelLine>& lines) {
    int width = 0;
    for (const LabelLine& line : lines)
        width = std::max(width, int(std::ceil(line.inkRight)));
    return width;
}

}  // namespace

int GlyphStrip::LabelWidth(const std::string& text) const {
    stbtt_fontinfo info;
    // Without a kept face the width comes from the cell table, matching the TextMask fallback in
    // LabelMask.
    if (!OpenFace(ttf, &info))
        return TextWidth(text);
    const float sy = stbtt_ScaleForMappingEmToPixels(&info, kEmPixels);
    return WidestLine(LayOutLabel(info, text, sy * kNarrow, sy));
}

Image GlyphStrip::LabelMask(const std::string& text) const {
    stbtt_fontinfo info;
    if (!OpenFace(ttf, &info))
        return TextMask(text);
    const float sy = stbtt_ScaleForMappingEmToPixels(&info, kEmPixels);
    const float sx = sy * kNarrow;
    const std::vector<LabelLine> lines = LayOutLabel(info, text, sx, sy);
    const int width = std::max(1, WidestLine(lines));
    Image out(width, kHeight * int(lines.size()), 0);
    for (size_t l = 0; l < lines.size(); ++l) {
        for (const auto& [c, pen] : lines[l].glyphs) {
            const float shift = pen - std::floor(pen);
            int x0, y0, x1, y1;
            stbtt_GetCodepointBitmapBoxSubpixel(&info, c, sx, sy, shift, 0, &x0, &y0, &x1, &y1);
            const int w = x1 - x0, h = y1 - y0;
            // A space has an empty box; its advance is already in the next glyph's pen.
            if (w <= 0 || h <= 0)
                continue;
            std::vector<unsigned char> bmp(static_cast<size_t>(w) * h);
            stbtt_MakeCodepointBitmapSubpixel(&info, bmp.data(), w, h, w, sx, sy, shift, 0, c);
            // Only the whole part of the pen is added, since the bitmap already contains the
            // fraction.
            const int ox = int(std::floor(pen)) + x0;
            const int oy = int(l) * kHeight + int(kBaseline) + y0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const float cov = Crisp(bmp[static_cast<size_t>(y) * w + x] / 255.0f);
                    const int px = ox + x, py = oy + y;
                    // The last test stops a deep descender from running into the line below.
                    if (cov <= 0 || !out.Inside(px, py) || py >= (int(l) + 1) * kHeight)
                        continue;
                    // Kerned neighbours can share pixels; taking the larger alpha keeps a faint
                    // edge from wiping out stronger ink.
                    const int a =
                        std::max(int(AlphaOf(out.At(px, py))), int(std::lround(cov * 255)));
                    out.Set(px, py, Argb(a, 255, 255, 255));
                }
            }
        }
    }
    return out;
}

// Works in two passes, first adding up advances and kerning to size the image, then drawing with
// the same steps. The text is one line, and *out is not touched if the font fails to load.
bool RenderDisplayText(const std::string& ttfPath, const std::string& text, float pixelHeight,
                       float squeeze, Image* out, std::string* error) {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info;
    if (!LoadFont(ttfPath, &ttf, &info, error)) {
        return false;
    }
    // This scale fits ascent to descent into pixelHeight, whereas the strip and labels scale by
    // the em.
    float sy = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    float sx = sy * squeeze;
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float pen = 0;
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&info, text[i], &adv, &lsb);
        pen += adv * sx;
        if (i + 1 < text.size())
            pen += stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1]) * sx;
    }
    width = int(std::ceil(pen)) + 2;
    // Descent is negative in the font, so subtracting it adds. With ascent 800, descent -200 and
    // scale 0.04 the height is 40 + 2 = 42 and the baseline lies at 33.
    int height = int(std::ceil((ascent - descent) * sy)) + 2;
    *out = Image(width, height, 0);
    float baseline = ascent * sy + 1;
    // Starts one pixel in, using half of the two spare columns as a left margin.
    pen = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        int c = static_cast<unsigned char>(text[i]);
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&info, c, &adv, &lsb);
        float shift = pen - std::floor(pen);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(&info, c, sx, sy, shift, 0, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0) {
            std::vector<unsigned char> bmp(static_cast<size_t>(w) * h);
            stbtt_MakeCodepointBitmapSubpixel(&info, bmp.data(), w, h, w, sx, sy, shift, 0, c);
            int ox = int(std::floor(pen)) + x0;
            int oy = int(std::lround(baseline)) + y0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    int a = bmp[y * w + x];
                    if (a == 0 || !out->Inside(ox + x, oy + y))
                        continue;
                    uint32_t& d = out->At(ox + x, oy + y);
                    // Overlapping glyphs keep the stronger alpha. The coverage goes in as it is,
                    // without the Crisp step used for small text.
                    d = Argb(std::max(AlphaOf(d), a), 255, 255, 255);
                }
            }
        }
        pen += adv * sx;
        if (i + 1 < text.size())
            pen += stbtt_GetCodepointKernAdvance(&info, c, text[i + 1]) * sx;
    }
    return true;
}
