// Tokens of the manifest language and the small arithmetic it allows in
// braces ({100 + 24 * $K}). Internal to the manifest parser.
#pragma once

#include <map>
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

// Splits text into tokens. False with *error on a malformed token.
bool Tokenize(const std::string& text, std::vector<Token>* tokens, std::string* error);

// The variables in force: name -> tokens of its definition.
using VarTable = std::map<std::string, std::vector<Token>>;

// Evaluates an arithmetic expression (numbers, $vars, + - * /, parentheses,
// min(a, b) and max(a, b)).
bool EvaluateExpression(const std::string& text, const VarTable& vars, double* value,
                        std::string* error, int depth = 0);

// Replaces each $NAME inside a string by the text of its definition, when
// NAME is defined; anything else is kept as written.
std::string InterpolateString(const std::string& text, const VarTable& vars);
std::string InterpolateString(const std::string& text, const VarTable& vars, int depth);

// The text of a variable's definition (tokens joined by spaces).
std::string VarText(const std::vector<Token>& tokens);

// Strings in manifests escape bytes outside printable ASCII, '"', '%' and
// '$' as %XX.
std::string EscapeString(const std::string& bytes);

// The shortest text of a float that reads back to the same bits (-0
// included); "bits 0x........" for an infinity or a NaN.
std::string FloatText(float f);
