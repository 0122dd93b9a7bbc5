// The names a formula may use: the functions and the built-in constants, each
// with the caption the converter dialog lists. The engine defines exactly these
// and no others.
#pragma once

#include <array>
#include <string_view>

namespace kelvaro {

struct FormulaFunction {
    std::string_view name;
    int arguments;           // -1: two or more
    std::string_view usage;  // as the dialog lists it
};

inline constexpr std::array<FormulaFunction, 20> kFormulaFunctions{{
    {"sin", 1, "sin(x)"},          {"cos", 1, "cos(x)"},          {"tan", 1, "tan(x)"},
    {"asin", 1, "asin(x)"},        {"acos", 1, "acos(x)"},        {"atan", 1, "atan(x)"},
    {"sinh", 1, "sinh(x)"},        {"cosh", 1, "cosh(x)"},        {"tanh", 1, "tanh(x)"},
    {"asinh", 1, "asinh(x)"},      {"acosh", 1, "acosh(x)"},      {"atanh", 1, "atanh(x)"},
    {"exp", 1, "exp(x)"},          {"ln", 1, "ln(x) 自然対数"},   {"log10", 1, "log10(x) 常用対数"},
    {"sqrt", 1, "sqrt(x)"},        {"abs", 1, "abs(x)"},          {"pow", 2, "pow(a, b) = a^b"},
    {"min", -1, "min(a, b, ...)"}, {"max", -1, "max(a, b, ...)"},
}};

inline constexpr std::string_view kFormulaVariable = "x";
inline constexpr std::string_view kFormulaPi = "pi";
inline constexpr std::string_view kFormulaE = "e";

// The operators in the order of their binding, loosest first, as the dialog
// lists them.
inline constexpr std::string_view kFormulaOperators = "+ -   * /   -(符号)   ^ (右から結合: 2^3^2 = 2^9)   ( )   ,";

// Characters a formula may hold at all; anything else is refused before
// parsing, with its place.
bool isFormulaCharacter(char c);

// A name a user constant may take: a letter or "_", then letters, digits and
// "_", at most kConstantNameMaxLength, and not x, pi, e or a function's name.
inline constexpr std::size_t kConstantNameMaxLength = 32;
bool isIdentifier(std::string_view name);
bool isReservedFormulaName(std::string_view name);

}  // namespace kelvaro
