// Tokenizer, string escapes, float texts and brace arithmetic of the
// manifest language.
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

bool IsIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool Tokenize(const std::string& text, std::vector<Token>* tokens, std::string* error) {
    tokens->clear();
    size_t i = 0;
    int line = 1;
    auto fail = [&](const std::string& message) {
        *error = std::to_string(line) + ": " + message;
        return false;
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#') {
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
                    int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
                    int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
                    if (hi < 0 || lo < 0)
                        return fail("'%' in a string must be followed by two hex digits");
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
            t.text = text.substr(start, i - start);
            ++i;
        } else if (c == '@' || c == '$') {
            t.type = c == '@' ? Token::Type::PicRef : Token::Type::Var;
            ++i;
            size_t start = i;
            while (i < text.size() && IsIdentChar(text[i]))
                ++i;
            if (i == start)
                return fail(std::string("name expected after '") + c + "'");
            t.text = text.substr(start, i - start);
        } else if (c == '{') {
            t.type = Token::Type::Expr;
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
            t.type = Token::Type::Number;
            size_t start = i++;
            bool hex = false;
            while (i < text.size()) {
                char n = text[i];
                if (n == 'x' || n == 'X')
                    hex = true;
                if (IsIdentChar(n) || n == '.') {
                    ++i;
                } else if ((n == '-' || n == '+') && !hex &&
                           (text[i - 1] == 'e' || text[i - 1] == 'E')) {
                    ++i;
                } else {
                    break;
                }
            }
            t.text = text.substr(start, i - start);
        } else if (IsIdentStart(c)) {
            t.type = Token::Type::Word;
            size_t start = i;
            while (i < text.size() && IsIdentChar(text[i]))
                ++i;
            t.text = text.substr(start, i - start);
        } else {
            return fail(std::string("unexpected character '") + c + "'");
        }
        tokens->push_back(std::move(t));
    }
    Token end;
    end.type = Token::Type::EndOfFile;
    end.line = line;
    tokens->push_back(end);
    return true;
}

std::string VarText(const std::vector<Token>& tokens) {
    std::string out;
    for (const Token& t : tokens) {
        if (!out.empty())
            out += ' ';
        switch (t.type) {
            case Token::Type::Var:
                out += "$" + t.text;
                break;
            case Token::Type::PicRef:
                out += "@" + t.text;
                break;
            case Token::Type::Expr:
                out += "(" + t.text + ")";
                break;
            default:
                out += t.text;
                break;
        }
    }
    return out;
}

std::string InterpolateString(const std::string& text, const VarTable& vars) {
    return InterpolateString(text, vars, 0);
}

std::string InterpolateString(const std::string& text, const VarTable& vars, int depth) {
    if (depth > 16)
        return text;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '$' && i + 2 < text.size() && text[i + 1] == '{') {
            // ${NAME}: for a name followed directly by letters.
            size_t close = text.find('}', i + 2);
            if (close != std::string::npos) {
                auto it = vars.find(text.substr(i + 2, close - i - 2));
                if (it != vars.end()) {
                    out += InterpolateString(VarText(it->second), vars, depth + 1);
                    i = close + 1;
                    continue;
                }
            }
        }
        if (text[i] == '$' && i + 1 < text.size() && IsIdentStart(text[i + 1])) {
            size_t j = i + 1;
            while (j < text.size() && IsIdentChar(text[j]))
                ++j;
            auto it = vars.find(text.substr(i + 1, j - i - 1));
            if (it != vars.end()) {
                out += InterpolateString(VarText(it->second), vars, depth + 1);
                i = j;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

std::string EscapeString(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x20 || c > 0x7E || c == '"' || c == '%' || c == '$') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

namespace {

// Recursive descent over the expression text.
struct ExprParser {
    const std::string& s;
    const VarTable& vars;
    std::string* error;
    int depth;
    size_t pos = 0;

    void Skip() {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos])))
            ++pos;
    }
    bool Fail(const std::string& message) {
        if (error->empty())
            *error = message + " in {" + s + "}";
        return false;
    }
    bool Factor(double* v) {
        Skip();
        if (pos >= s.size())
            return Fail("value expected");
        char c = s[pos];
        if (c == '-') {
            ++pos;
            if (!Factor(v))
                return false;
            *v = -*v;
            return true;
        }
        if (c == '(') {
            ++pos;
            if (!Sum(v))
                return false;
            Skip();
            if (pos >= s.size() || s[pos] != ')')
                return Fail("')' expected");
            ++pos;
            return true;
        }
        if (c == '$') {
            size_t start = ++pos;
            while (pos < s.size() && IsIdentChar(s[pos]))
                ++pos;
            std::string name = s.substr(start, pos - start);
            auto it = vars.find(name);
            if (it == vars.end())
                return Fail("undefined variable $" + name);
            if (depth > 32)
                return Fail("variables nest too deeply");
            return EvaluateExpression(VarText(it->second), vars, v, error, depth + 1);
        }
        if (s.compare(pos, 4, "min(") == 0 || s.compare(pos, 4, "max(") == 0) {
            bool isMin = s[pos + 1] == 'i';
            pos += 4;
            double a = 0, b = 0;
            if (!Sum(&a))
                return false;
            Skip();
            if (pos >= s.size() || s[pos] != ',')
                return Fail("',' expected");
            ++pos;
            if (!Sum(&b))
                return false;
            Skip();
            if (pos >= s.size() || s[pos] != ')')
                return Fail("')' expected");
            ++pos;
            *v = isMin ? std::min(a, b) : std::max(a, b);
            return true;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            size_t start = pos;
            while (pos < s.size() &&
                   (std::isalnum(static_cast<unsigned char>(s[pos])) || s[pos] == '.'))
                ++pos;
            std::string num = s.substr(start, pos - start);
            char* end = nullptr;
            double d = num.size() > 2 && (num[1] == 'x' || num[1] == 'X')
                           ? double(std::strtoll(num.c_str(), &end, 16))
                           : std::strtod(num.c_str(), &end);
            if (end != num.c_str() + num.size())
                return Fail("bad number '" + num + "'");
            *v = d;
            return true;
        }
        return Fail(std::string("unexpected '") + c + "'");
    }
    bool Product(double* v) {
        if (!Factor(v))
            return false;
        while (true) {
            Skip();
            if (pos < s.size() && (s[pos] == '*' || s[pos] == '/')) {
                char op = s[pos++];
                double r = 0;
                if (!Factor(&r))
                    return false;
                if (op == '/' && r == 0)
                    return Fail("division by zero");
                *v = op == '*' ? *v * r : *v / r;
            } else {
                return true;
            }
        }
    }
    bool Sum(double* v) {
        if (!Product(v))
            return false;
        while (true) {
            Skip();
            if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
                char op = s[pos++];
                double r = 0;
                if (!Product(&r))
                    return false;
                *v = op == '+' ? *v + r : *v - r;
            } else {
                return true;
            }
        }
    }
};

}  // namespace

bool EvaluateExpression(const std::string& text, const VarTable& vars, double* value,
                        std::string* error, int depth) {
    std::string local;
    ExprParser p{text, vars, &local, depth};
    bool ok = p.Sum(value);
    p.Skip();
    if (ok && p.pos != text.size())
        ok = p.Fail("unexpected text");
    if (!ok)
        *error = local;
    return ok;
}

std::string FloatText(float f) {
    if (!std::isfinite(f)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "bits 0x%08X", std::bit_cast<uint32_t>(f));
        return buf;
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}
