// The tokenizer of the text languages, string escapes and float texts.
#include "text/Lexer.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Turns source text into tokens, and converts numbers, strings and floats to and from their
// written forms. Tokenize empties the list and passes the text to ManifestTokens, which picks a
// token's type by its first characters and can fail, or to WordTokens, which splits at blanks and
// cannot. Both count lines as they go and end a successful run with an EndOfFile token. A Number
// token is only cut out of the text there; NumberValue decides later whether it is well formed.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) {
    // The cast matters: isspace is undefined for a negative char, which bytes above 0x7F can be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool ManifestTokens(const std::string& text, std::vector<Token>* tokens, std::string* error) {
    size_t i = 0;
    int line = 1;
    // Holds line by reference, so a message names the line reached when it is called.
    auto fail = [&](const std::string& message) {
        *error = std::to_string(line) + ": " + message;
        return false;
    };
    while (i < text.size()) {
        char c = text[i];
        // Must come before IsBlank, which accepts a newline too and would leave the line
        // uncounted.
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        if (c == '#') {
            // Stops at the newline itself, so the main loop counts it.
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        Token t;
        t.line = line;
        if (c == '"') {
            ++i;
            t.type = Token::Type::String;
            while (true) {
                if (i >= text.size() || text[i] == '\n')
                    return fail("unterminated string");
                char s = text[i];
                if (s == '"') {
                    ++i;
                    break;
                }
                if (s == '%') {
                    // A digit past the end of the text counts as -1, so a cut-off escape fails
                    // instead of reading beyond it.
                    int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
                    int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
                    if (hi < 0 || lo < 0)
                        return fail("'%' in a string must be followed by two hex digits");
                    // %41 gives 4 * 16 + 1 = 65, an 'A'. %22 puts a quote in the string without
                    // ending it.
                    t.text.push_back(static_cast<char>(hi * 16 + lo));
                    i += 3;
                    continue;
                }
                t.text.push_back(s);
                ++i;
            }
        } else if (c == '@' && i + 1 < text.size() && text[i + 1] == '"') {
            // @"name with $VARS": a picture name built from variables.
            t.type = Token::Type::PicRef;
            i += 2;
            size_t start = i;
            while (i < text.size() && text[i] != '"' && text[i] != '\n')
                ++i;
            if (i >= text.size() || text[i] != '"')
                return fail("unterminated picture name");
            // Kept as written: neither % escapes nor variables are resolved here.
            t.text = text.substr(start, i - start);
            ++i;
        } else if (c == '@' || c == '$') {
            t.type = c == '@' ? Token::Type::PicRef : Token::Type::Var;
            ++i;
            size_t start = i;
            while (i < text.size() && IsNameChar(text[i]))
                ++i;
            if (i == start)
                return fail(std::string("name expected after '") + c + "'");
            t.text = text.substr(start, i - start);
        } else if (c == '{') {
            t.type = Token::Type::Expr;
            // Starts after the brace and runs to the first '}', so braces do not nest.
            size_t start = ++i;
            while (i < text.size() && text[i] != '}') {
                if (text[i] == '\n')
                    return fail("unterminated '{'");
                ++i;
            }
            if (i >= text.size())
                return fail("unterminated '{'");
            t.text = text.substr(start, i - start);
            ++i;
        } else if (c == '[' || c == ']' || c == '(' || c == ')' || c == ',' || c == '=') {
            t.type = Token::Type::Punct;
            t.text = std::string(1, c);
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   ((c == '-' || c == '+' || c == '.') && i + 1 < text.size() &&
                    (std::isdigit(static_cast<unsigned char>(text[i + 1])) ||
                     text[i + 1] == '.'))) {
            // Takes in more than valid numbers: 12abc becomes one token, which NumberValue then
            // refuses.
            t.type = Token::Type::Number;
            size_t start = i++;
            // Tells a hex digit E from an exponent: 1e+2 is one token, but 0x1E+2 splits into 0x1E
            // and +2.
            bool hex = false;
            while (i < text.size()) {
                char n = text[i];
                if (n == 'x' || n == 'X')
                    hex = true;
                if (IsNameChar(n) || n == '.') {
                    ++i;
                } else if ((n == '-' || n == '+') && !hex &&
                           (text[i - 1] == 'e' || text[i - 1] == 'E')) {
                    ++i;
                } else {
                    break;
                }
            }
            t.text = text.substr(start, i - start);
        } else if (IsNameStart(c)) {
            t.type = Token::Type::Word;
            size_t start = i;
            while (i < text.size() && IsNameChar(text[i]))
                ++i;
            t.text = text.substr(start, i - start);
        } else {
            return fail(std::string("unexpected character '") + c + "'");
        }
        tokens->push_back(std::move(t));
    }
    Token end;
    end.type = Token::Type::EndOfFile;
    // Gives errors at the end of the text a line to name.
    end.line = line;
    tokens->push_back(end);
    return true;
}

// Words between blanks, a line at a time, for the line-based languages.
void WordTokens(const std::string& text, Syntax syntax, std::vector<Token>* tokens) {
    int line = 1;
    bool lineStart = true;  // no word yet on this line
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        // Words are consumed whole below, so a '#' seen here always begins one.
        if (c == '#' && (syntax == Syntax::Score || lineStart)) {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        Token t;
        t.type = Token::Type::Word;
        t.line = line;
        const size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        t.text = text.substr(start, i - start);
        tokens->push_back(std::move(t));
        lineStart = false;
    }
    Token end;
    end.type = Token::Type::EndOfFile;
    end.line = line;
    tokens->push_back(end);
}

}  // namespace

bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool Tokenize(const std::string& text, std::vector<Token>* tokens, std::string* error,
              Syntax syntax) {
    tokens->clear();
    if (syntax == Syntax::Manifest) {
        return ManifestTokens(text, tokens, error);
    }
    WordTokens(text, syntax, tokens);
    return true;
}

bool NumberValue(const std::string& s, double* value, float* exact) {
    if (s.empty()) {
        return false;
    }
    // from_chars accepts a leading '-' but not a '+'. So start skips only a plus, while digits
    // skips either sign to look for 0x.
    const bool neg = s[0] == '-';
    const size_t start = s[0] == '+' ? 1 : 0;
    const size_t digits = (neg || start) ? 1 : 0;
    // Asks for at least one character after the prefix; a bare 0x goes on to the decimal parse,
    // which stops at the x and fails.
    if (s.size() > digits + 2 && s[digits] == '0' &&
        (s[digits + 1] == 'x' || s[digits + 1] == 'X')) {
        uint64_t u = 0;
        auto r = std::from_chars(s.data() + digits + 2, s.data() + s.size(), u, 16);
        // The whole text must be used up, and a value over 64 bits is refused.
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
            return false;
        }
        *value = neg ? -double(u) : double(u);
        *exact = static_cast<float>(*value);
        return true;
    }
    float f = 0.0f;
    // Read from the text rather than narrowed from the double, which could round twice. A number
    // beyond a float's range, such as 1e40, is refused here.
    auto r = std::from_chars(s.data() + start, s.data() + s.size(), f);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
        return false;
    }
    double d = 0.0;
    // Needs no check: the float parse has already accepted the same text, and a double's range is
    // wider.
    std::from_chars(s.data() + start, s.data() + s.size(), d);
    *value = d;
    *exact = f;
    return true;
}

// Both -1 and 4294967295 give the bits of -1. The conversion passes through int64_t because
// turning a negative double straight into an unsigned type is undefined.
bool WholeNumber32(double value, int32_t* bits) {
    // A NaN fails the first test, as it never equals itself; the infinities fail the range tests.
    if (value != std::floor(value) || value < -2147483648.0 || value > 4294967295.0) {
        return false;
    }
    *bits = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value)));
    return true;
}

std::string EscapeString(const std::string& bytes) {
    std::string out;
    // Unsigned, so bytes above 0x7F compare as large values and print as exactly two digits.
    for (unsigned char c : bytes) {
        if (c < 0x20 || c > 0x7E || c == '"' || c == '%' || c == '$') {
            // Room for '%', two digits and the terminating zero.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string FloatText(float f) {
    if (!std::isfinite(f)) {
        char buf[32];
        // The text inf or nan would lose the sign or payload bits of a NaN; infinity is written as
        // bits 0x7F800000.
        std::snprintf(buf, sizeof buf, "bits 0x%08X", std::bit_cast<uint32_t>(f));
        return buf;
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    // to_chars writes no terminating zero, so the length comes from r.ptr.
    return std::string(buf, r.ptr);
}
