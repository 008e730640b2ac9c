// Variables of the manifest and the stage text and the small arithmetic
// they allow in braces ({100 + 24 * $K}).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "text/Lexer.h"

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
