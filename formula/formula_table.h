// The converter's table: the X values and one series per formula, each formula
// evaluated at every X.
#pragma once

#include "formula/formula_engine.h"
#include "formula/x_range.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvaro {

inline constexpr int kFormulaMaxSeries = 99;  // the columns beside X that a document holds

struct FormulaInput {
    XRange range;
    std::vector<std::string> constantLines;  // "a = 2.5"; blank lines skipped
    std::vector<std::string> formulas;       // one series each; blank lines skipped
};

enum class FormulaPart : std::uint8_t { Range, Constant, Formula };

// What stops the table, where, in Japanese: "式 2: 8文字目「y」: ..." and the
// like.
struct FormulaProblem {
    FormulaPart part = FormulaPart::Formula;
    std::size_t line = 0;  // 1-based line of the constants or formulas (0 for the range)
    std::optional<FormulaFault> fault;
    std::string message;
};

// A value that is not finite is NaN here and a Null cell in the document.
struct FormulaTable {
    std::vector<double> x;
    std::vector<std::vector<double>> series;
    std::vector<std::string> formulas;  // the texts of the series, in order
};

struct FormulaRun {
    FormulaTable table;
    std::optional<FormulaProblem> problem;
};

// Checks the whole input first (range, constants, every formula), so that
// nothing is evaluated for an input with a fault. `rows` > 0 evaluates only the
// first rows (the dialog's preview).
FormulaRun evaluateFormulas(const FormulaInput& input, std::size_t rows = 0);

}  // namespace kelvaro
