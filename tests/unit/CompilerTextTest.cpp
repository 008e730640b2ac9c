// The compilers' lexer for the line-based languages: how score and
// pixel-art text split into words and lines, where each one's comments
// start, and the file:line its lines are reported at.
#include <gtest/gtest.h>

#include <string>

#include "text/TokenCursor.h"

namespace {

// The lines of text as the cursor reads them: "LINE: word word | ...".
std::string Lines(const std::string& text, Syntax syntax) {
    std::string error;
    LineCursor source(&error);
    EXPECT_TRUE(source.Start(text, "t.txt", syntax)) << error;
    std::string out;
    SourceLine line;
    while (source.NextLine(&line)) {
        out += out.empty() ? "" : " | ";
        out += std::to_string(line.line) + ":";
        for (const std::string& w : line.words) {
            out += " " + w;
        }
    }
    return out;
}

TEST(CompilerText, WordsLinesAndCommentsOfTheLineLanguages) {
    struct Case {
        Syntax syntax;
        const char* text;
        const char* lines;
    };
    const Case cases[] = {
        // In a score a '#' that begins a word comments the rest of the
        // line; inside a word it is a sharp.
        {Syntax::Score, "c4 f#4 d4#\n  e4", "1: c4 f#4 d4# | 2: e4"},
        {Syntax::Score, "tempo 60  # seconds\n# note\n\n  @up*2 #x y", "1: tempo 60 | 4: @up*2"},
        {Syntax::Score, "[c4\te4]:2\r\n|\r\n", "1: [c4 e4]:2 | 2: |"},
        // In pixel art only a line's first word makes a comment, so a
        // colour may be written #RRGGBB.
        {Syntax::PixelArt, "k #FF0000\n   # dark\n#c d\nx", "1: k #FF0000 | 4: x"},
        {Syntax::PixelArt, "grid # ends below\n..kk..\r\nend",
         "1: grid # ends below | 2: ..kk.. | 3: end"},
        {Syntax::PixelArt, "\n\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(c.text, c.syntax), c.lines) << c.text;
    }
}

TEST(CompilerText, LinesAreReportedAsFileAndLine) {
    std::string error;
    LineCursor source(&error);
    ASSERT_TRUE(source.Start("\n\npatch p\n", "kit.patches", Syntax::Score));
    SourceLine line;
    ASSERT_TRUE(source.NextLine(&line));
    EXPECT_EQ(source.Where(line.line), "kit.patches:3");
    EXPECT_FALSE(source.FailAtLine(line.line, "first"));
    EXPECT_FALSE(source.FailAtLine(9, "second"));
    EXPECT_EQ(error, "kit.patches:3: first") << "the first error is kept";
    EXPECT_FALSE(source.NextLine(&line));
}

}  // namespace
