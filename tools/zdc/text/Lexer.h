// The one lexer of the compilers' text languages: the tokens they are read
// as, the rules each language splits its text by, and the written forms of
// strings and floats that read back to the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Token {
    enum class Type { Word, Number, String, PicRef, Var, Expr, Punct, EndOfFile };
    Type type = Type::EndOfFile;
    std::string
        text;  // Word/Number/PicRef/Var: as written (no sigil); String: decoded; Expr: inside
    int line = 0;
    bool expanded = false;  // came from a variable or a repeat
};

// How a language splits its text.
enum class Syntax {
    // The manifest and the stage text: names, numbers, "strings", $vars,
    // @pictures, {arithmetic} and punctuation; '#' comments to the end of
    // the line.
    Manifest,
    // Score and patch text: every run of non-blanks is a Word; a '#' that
    // begins a word comments to the end of the line (inside a word it is a
    // sharp, f#4).
    Score,
    // Pixel art: every run of non-blanks is a Word; a line whose first
    // word begins with '#' is a comment (a palette colour may be #RRGGBB).
    PixelArt,
};

// Splits text into tokens, ending with one EndOfFile on the last line.
// False with *error "LINE: message" on a malformed token; the word
// languages have none.
bool Tokenize(const std::string& text, std::vector<Token>* tokens, std::string* error,
              Syntax syntax = Syntax::Manifest);

// The characters of a name ($NAME, @NAME, a word of the manifest).
bool IsNameStart(char c);
bool IsNameChar(char c);

// The value of a Number token: decimal, with the float the text reads as
// for values stored as floats, or 0x hexadecimal (exact: the value as a
// float). False when malformed.
bool NumberValue(const std::string& text, double* value, float* exact);
// A whole number that fits 32 bits, signed or unsigned, as its 32 bits.
// False for a fraction or a number out of range.
bool WholeNumber32(double value, int32_t* bits);

// Strings in manifests escape bytes outside printable ASCII, '"', '%' and
// '$' as %XX.
std::string EscapeString(const std::string& bytes);

// The shortest text of a float that reads back to the same bits (-0
// included); "bits 0x........" for an infinity or a NaN.
std::string FloatText(float f);
