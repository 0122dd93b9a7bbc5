// The formula's character set and names.
#include "formula/formula_grammar.h"

#include <algorithm>

namespace kelvaro {

namespace {

// Explicit ranges instead of std::isalpha, so the locale has no say and a negative char from a
// UTF-8 byte never reaches the C function.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isFormulaCharacter(char c) {
    if (isAsciiLetter(c) || isAsciiDigit(c)) return true;
    // Besides letters and digits, only these ASCII characters may appear; any other byte, "=" for
    // instance, is refused.
    constexpr std::string_view kOthers = "_. \t+-*/^(),";
    return c != '\0' && kOthers.find(c) != std::string_view::npos;
}

bool isIdentifier(std::string_view name) {
    // For example, "_a1" passes, while "1a", "" and a 33-character name do not.
    if (name.empty() || name.size() > kConstantNameMaxLength) return false;
    if (!isAsciiLetter(name[0]) && name[0] != '_') return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '_'; });
}

// Constants may not take these names, so a constant never shadows x, pi, e or a function.
bool isReservedFormulaName(std::string_view name) {
    if (name == kFormulaVariable || name == kFormulaPi || name == kFormulaE) return true;
    return std::any_of(kFormulaFunctions.begin(), kFormulaFunctions.end(),
                       [name](const FormulaFunction& function) { return function.name == name; });
}

}  // namespace kelvaro
