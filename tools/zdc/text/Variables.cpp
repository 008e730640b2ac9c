// Variables of the manifest and the stage text: their texts, strings that
// name them, and the arithmetic in braces.
#include "text/Variables.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

// Puts back the mark that each token type stands for, so InterpolateString and ExprParser can find
// nested references by scanning plain characters. A Var token with text A, then + and 2, gives "$A
// + 2". An empty list gives an empty string.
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
            // Parentheses, since ExprParser groups with them and has no case for braces.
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
    // Ends expansion of variables that refer to themselves. With A defined as $A, depths 0 to 16
    // each expand once, then depth 17 returns "$A" as it stands, without an error.
    if (depth > 16)
        return text;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // An unclosed brace or an undefined name doesn't fail; control drops to the tests below
        // with i unchanged.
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
        // Only the longest run of name characters is looked up: in $AB, a missing AB is not
        // retried as A followed by a literal B.
        if (text[i] == '$' && i + 1 < text.size() && IsNameStart(text[i + 1])) {
            size_t j = i + 1;
            while (j < text.size() && IsNameChar(text[j]))
                ++j;
            auto it = vars.find(text.substr(i + 1, j - i - 1));
            if (it != vars.end()) {
                // The expansion is appended already finished and is not scanned again together
                // with the text after it.
                out += InterpolateString(VarText(it->second), vars, depth + 1);
                i = j;
                continue;
            }
        }
        // Advancing by one character after an unresolved $ lets later references in the same
        // string still be found.
        out += text[i++];
    }
    return out;
}

namespace {

// Recursive descent over the expression text.
struct ExprParser {
    const std::string& s;
    const VarTable& vars;
    // Must be non-null and start out empty, because Fail keeps only the first message.
    std::string* error;
    // Counts nested variable definitions, not parentheses.
    int depth;
    // Next unread character. On success each parsing method leaves it just past what it consumed.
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
    // Parses the tightest-binding unit. Unary minus applies to one factor, so -2 * 3 is (-2) * 3,
    // and --2 gives 2.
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
            while (pos < s.size() && IsNameChar(s[pos]))
                ++pos;
            std::string name = s.substr(start, pos - start);
            auto it = vars.find(name);
            if (it == vars.end())
                return Fail("undefined variable $" + name);
            // Stops circular definitions, which would otherwise recurse without end; here they are
            // an error, unlike in InterpolateString.
            if (depth > 32)
                return Fail("variables nest too deeply");
            // The definition is evaluated as an expression of its own, so it acts as if
            // parenthesised: with K as 1 + 2, 2 * $K is 6, not 4.
            return EvaluateExpression(VarText(it->second), vars, v, error, depth + 1);
        }
        // The parenthesis must follow the name directly; "min (" ends in the unexpected character
        // error.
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
        // Takes the whole alphanumeric run first, so 12px is reported as one bad number. 0x1F
        // gives 31 and 1e5 works, but 1e+5 fails because the run stops at the plus sign.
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
                // Checked before dividing, so a zero divisor gives an error rather than an
                // infinity or NaN.
                if (op == '/' && r == 0)
                    return Fail("division by zero");
                *v = op == '*' ? *v * r : *v / r;
            } else {
                return true;
            }
        }
    }
    // Works on whole products, which gives * and / precedence: 100 + 24 * 2 adds 48 to 100. The
    // loop folds from the left, so 10 - 4 - 3 is 3.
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

// Writes error only on failure, but value may already hold a partial result then, so callers must
// check the return value first.
bool EvaluateExpression(const std::string& text, const VarTable& vars, double* value,
                        std::string* error, int depth) {
    std::string local;
    ExprParser p{text, vars, &local, depth};
    bool ok = p.Sum(value);
    p.Skip();
    // Sum stops quietly at anything it can't continue with. For "2 3" it succeeds with 2, and this
    // test rejects the leftover 3.
    if (ok && p.pos != text.size())
        ok = p.Fail("unexpected text");
    if (!ok)
        *error = local;
    return ok;
}
