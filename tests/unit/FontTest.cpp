// The bitmap font: glyph table and advances, drawing, measuring, and the
// layout helpers on hand-measured lines and on the Help screen's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "context/GameTexts.h"
#include "font/BitmapFont.h"
#include "gfx/Draw.h"
#include "support/SpriteFixture.h"

namespace {

String S(const std::string& s) {
    String result;
    result.AppendBytes(s.data(), static_cast<int>(s.size()));
    return result;
}

std::string Str(const String& s) {
    return std::string(s.CStr(), static_cast<size_t>(s.Length()));
}

TEST(BitmapFontTable, GlyphsTileTheStripWithOneGapAfterI) {
    BitmapFont font;
    std::string all;
    for (int code = 32; code <= 126; ++code) {
        const Rect& glyph = font.Glyph(code);
        EXPECT_EQ(glyph.Top(), 0);
        EXPECT_EQ(glyph.Bottom(), 20);
        if (code < 126) {
            const int gap = code == 'i' ? 1 : 0;
            EXPECT_EQ(glyph.Right() + gap, font.Glyph(code + 1).Left()) << code;
        }
        all.push_back(static_cast<char>(code));
    }
    EXPECT_EQ(font.Glyph(' ').Left(), 0);
    EXPECT_EQ(font.Glyph('A').Left(), 251);
    EXPECT_EQ(font.Glyph('i').Right(), 636);
    EXPECT_EQ(font.Glyph('j').Left(), 637);
    EXPECT_EQ(font.Glyph('~').Left(), 789);
    EXPECT_EQ(font.Glyph('~').Right(), 798);
    // The advances cover the whole strip, the gap after 'i' included.
    EXPECT_EQ(font.TextWidth(S(all)), 798);
}

TEST(BitmapFontMeasure, WidthsAndHeights) {
    BitmapFont font;
    const struct {
        std::string text;
        int width, height;
    } cases[] = {
        {"", 0, 20},
        {" ", 4, 20},
        {"i", 4, 20},
        {"j", 6, 20},
        {"ii", 8, 20},
        {"ab", 17, 20},
        {"a\rb", 17, 20},                      // carriage return: no glyph, no advance
        {std::string("a\xE9") + "b", 17, 20},  // above 126: skipped
        {"\x01\x7F", 0, 20},
        {"ab\ncde", 25, 40},  // the wider line
        {"cde\nab", 25, 40},
        {"ab\r\ncde\r\n", 25, 60},
        {"\n\n", 0, 60},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(font.TextWidth(S(c.text)), c.width) << c.text;
        EXPECT_EQ(font.TextHeight(S(c.text)), c.height) << c.text;
    }
}

TEST(BitmapFontLayout, WrapBreaksGreedily) {
    BitmapFont font;
    // a = 8, b = 9, c = 8, d = 9, e .. h = 8, space = 4 pixels.
    const struct {
        std::string text;
        int width;
        std::string expected;
    } cases[] = {
        // No space: the line keeps the character at which it reached width.
        {"abcdefgh", 25, "abc\r\ndef\r\ngh"},
        // "aaa b" reaches 37: cut before the space, "bbb" is read again.
        {"aaa bbb", 37, "aaa\r\nbbb"},
        {"aaa bbb", 56, "aaa bbb"},
        // The space itself reaching the width.
        {"aaa bbb", 28, "aaa\r\nbbb"},
        // The break goes at the last space of the line.
        {"aa bb cc dd", 50, "aa bb\r\ncc dd"},
        {"ab\ncd", 100, "ab\ncd"},
        {"ab\r\ncd ef", 30, "ab\r\ncd\r\nef"},
        {"", 10, ""},
        // Widths that nothing fits still end.
        {"ab", 0, "a\r\nb\r\n"},
        {" aa", 8, "\r\na\r\na\r\n"},
    };
    for (const auto& c : cases) {
        const String text = S(c.text);
        EXPECT_EQ(Str(font.Wrap(text, c.width)), c.expected) << c.text << " / " << c.width;
        EXPECT_EQ(Str(text), c.text) << "input unchanged";
    }
}

TEST(BitmapFontLayout, JustifyWidensWideLinesOnly) {
    BitmapFont font;
    const struct {
        std::string text;
        int width;
        std::string expected;
    } cases[] = {
        // 83 of 100 pixels: e = 4 spaces over two gaps.
        {"aaa bbb ccc\n", 100, "aaa   bbb   ccc\n"},
        // e = 5: the first gap takes the odd one.
        {"aaa bbb ccc\n", 104, "aaa    bbb   ccc\n"},
        // 83 of 200 is under 60 %.
        {"aaa bbb ccc\n", 200, "aaa bbb ccc\n"},
        // 63 of 105 is exactly 60 %; of 106 just under.
        {"aaaa bbb\n", 105, "aaaa" + std::string(11, ' ') + "bbb\n"},
        {"aaaa bbb\n", 106, "aaaa bbb\n"},
        // A run of spaces is one gap and widens after its first space.
        {"aaa  bbb\n", 70, "aaa    bbb\n"},
        // A line after a line feed that starts with a space counts one gap
        // more than it fills; at the very start of the text it does not.
        {"x\n aaa bbb\n", 70, "x\n aaa  bbb\n"},
        {" aaa bbb\n", 70, " aaa   bbb\n"},
        // The last line, without a line feed, is left alone.
        {"aaa bbb ccc", 100, "aaa bbb ccc"},
        {"aaa bbb ccc\naaa bbb ccc", 100, "aaa   bbb   ccc\naaa bbb ccc"},
        // Wider than the width: nothing to insert.
        {"aaa bbb ccc\n", 80, "aaa bbb ccc\n"},
        // No gap at all.
        {"aaaaaaaaaa\n", 100, "aaaaaaaaaa\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Str(font.Justify(S(c.text), c.width)), c.expected) << c.text << " / " << c.width;
    }
}

TEST(BitmapFontLayout, CentrePrefixesHalfTheSpareSpaces) {
    BitmapFont font;
    const struct {
        std::string text;
        int width;
        std::string expected;
    } cases[] = {
        // 17 of 100: (83 / 4) / 2 = 10 spaces.
        {"ab\n", 100, std::string(10, ' ') + "ab\n"},
        {"ab", 100, std::string(10, ' ') + "ab"},
        {"ab\r\ncde\r\n", 41, "   ab\r\n  cde\r\n"},
        // c / 2 below 1, and wider than the width.
        {"ab", 24, "ab"},
        {"abcdefgh", 20, "abcdefgh"},
        // An empty last line gets nothing; an empty line before it does.
        {"\nab\n", 9, " \nab\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Str(font.Centre(S(c.text), c.width)), c.expected) << c.text << " / " << c.width;
    }
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line.push_back(c);
        }
    }
    lines.push_back(line);
    return lines;
}

std::string Words(const std::string& text) {
    std::istringstream in(text);
    std::string word, all;
    while (in >> word) {
        all += word + " ";
    }
    return all;
}

TEST(BitmapFontLayout, HelpTextFitsTheHelpRectangle) {
    BitmapFont font;
    const String help = HelpTextFor(Bindings::Defaults());
    const std::string given = help.CStr();
    const int width = 217 - 22;  // the Help rectangle's right minus left

    const std::string wrapped = Str(font.Wrap(help, width));
    const std::vector<std::string> lines = Lines(wrapped);
    EXPECT_EQ(Words(wrapped), Words(given)) << "no word lost, split or joined";

    // Line by line of the given text: every piece but the last was broken
    // at a space, is narrower than the width, and could not have taken the
    // next word (greedy). The whole text wraps to the same pieces.
    std::vector<std::string> pieces;
    for (const std::string& line : Lines(given)) {
        const std::vector<std::string> parts = Lines(Str(font.Wrap(S(line), width)));
        for (size_t k = 0; k + 1 < parts.size(); ++k) {
            EXPECT_LT(font.TextWidth(S(parts[k])), width) << parts[k];
            const std::string next = parts[k + 1].substr(0, parts[k + 1].find(' '));
            EXPECT_GE(font.TextWidth(S(parts[k] + " " + next)), width) << parts[k];
        }
        pieces.insert(pieces.end(), parts.begin(), parts.end());
    }
    EXPECT_EQ(lines, pieces);
    EXPECT_GT(lines.size(), Lines(given).size()) << "long lines were broken";

    const std::string justified = Str(font.Justify(S(wrapped), width));
    const std::vector<std::string> out = Lines(justified);
    ASSERT_EQ(out.size(), lines.size());
    EXPECT_EQ(Words(justified), Words(wrapped));
    for (size_t i = 0; i < out.size(); ++i) {
        const int before = font.TextWidth(S(lines[i]));
        const int after = font.TextWidth(S(out[i]));
        const bool last = i + 1 == out.size();
        if (last || static_cast<float>(before) / width < 0.6f) {
            EXPECT_EQ(out[i], lines[i]);
        } else {
            // Filled to within one space of the width.
            EXPECT_LE(after, width) << out[i];
            EXPECT_GT(after, width - 4) << out[i];
        }
    }
}

class BitmapFontDrawTest : public SpriteFixture {
protected:
    // A strip whose every column x holds the value x + 1, except row 0,
    // which is the black key colour.
    void WriteStrip(int width, int height) {
        std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels[static_cast<size_t>(y) * width + x] =
                    y == 0 ? 0 : static_cast<uint16_t>(x + 1);
            }
        }
        WriteBmp("Data/FONT.BMP", width, height, pixels);
    }
};

TEST_F(BitmapFontDrawTest, DrawsGlyphColumnsAndFollowsLineFeeds) {
    WriteStrip(798, 20);
    BitmapFont font;
    ASSERT_TRUE(font.Load(GamePath("DATA\\FONT.BMP"), Color(0u)));
    MakeDisplay();
    GC* gc = display.backBuffer.GetGC();
    FillAll(gc, Color(0xFFFFFFu));

    EXPECT_EQ(font.DrawText(gc, 10, 5, S("ij\r\nA")), 5);
    // 'i': columns 633..635 at x 10..12; x 13 untouched; 'j' from x 14.
    EXPECT_EQ(PixelAt(10, 6), 634);
    EXPECT_EQ(PixelAt(12, 24), 636);
    EXPECT_EQ(PixelAt(13, 6), 0xFFFF);
    EXPECT_EQ(PixelAt(14, 6), 638);
    EXPECT_EQ(PixelAt(19, 6), 643);
    EXPECT_EQ(PixelAt(20, 6), 0xFFFF);
    EXPECT_EQ(PixelAt(10, 5), 0xFFFF) << "key pixels (row 0) are not drawn";
    // After the line feed 'A' starts again at x 10, 20 rows down.
    EXPECT_EQ(PixelAt(10, 26), 252);
    EXPECT_EQ(PixelAt(20, 26), 262);
    EXPECT_EQ(PixelAt(21, 26), 0xFFFF);

    // 20 rows, no more.
    EXPECT_EQ(font.DrawText(gc, 100, 100, S("i")), 1);
    EXPECT_EQ(PixelAt(100, 119), 634);
    EXPECT_EQ(PixelAt(100, 120), 0xFFFF);

    // Off the edges: clipped, no harm.
    EXPECT_EQ(font.DrawText(gc, 235, 310, S("WWW\nW")), 5);
    EXPECT_EQ(font.DrawText(gc, -1000, -1000, S("abc")), 3);
    EXPECT_EQ(font.DrawText(nullptr, 0, 0, S("abc")), 3);
}

TEST_F(BitmapFontDrawTest, WithoutAFullImageDrawsWhatThereIs) {
    MakeDisplay();
    GC* gc = display.backBuffer.GetGC();
    BitmapFont empty;
    EXPECT_EQ(empty.DrawText(gc, 0, 0, S("abc")), 3);
    EXPECT_EQ(PixelAt(0, 1), 0);
    EXPECT_FALSE(empty.Load(GamePath("DATA\\NONE.BMP"), Color(0u)));

    // A strip too small for the table: glyphs beyond it are cut off.
    WriteStrip(10, 5);
    BitmapFont small;
    ASSERT_TRUE(small.Load(GamePath("DATA\\FONT.BMP"), Color(0u)));
    EXPECT_EQ(small.DrawText(gc, 0, 0, S(" !~")), 3);
    EXPECT_EQ(PixelAt(0, 1), 1);
    EXPECT_EQ(PixelAt(0, 5), 0);
}

}  // namespace
