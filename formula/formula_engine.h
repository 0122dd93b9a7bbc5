// The expression engine behind the converter: y = f(x) with the functions and
// constants of formula_grammar.h and the user's own constants, compiled once
// and evaluated point by point.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

// Why a text does not parse, and where.
struct FormulaFault {
    std::size_t position = 0;  // 1-based character of the text; one past its end
                               // when it ends too soon
    std::string token;         // the text found there (empty at the end)
    std::string reason;        // Japanese, ending in "。"
};

// "8文字目「y」: 演算子がありません。", or "式の終わり: ..." past the end.
std::string describeFault(const FormulaFault& fault);

struct FormulaConstant {
    std::string name;
    double value = 0.0;
};

// One compiled formula at a time over a muparser parser of its own. An engine
// is used by one thread at a time; engines share nothing that changes, so each
// thread may have its own.
class FormulaEngine {
public:
    explicit FormulaEngine(const std::vector<FormulaConstant>& constants = {});
    ~FormulaEngine();
    FormulaEngine(FormulaEngine&&) noexcept;
    FormulaEngine& operator=(FormulaEngine&&) noexcept;
    FormulaEngine(const FormulaEngine&) = delete;
    FormulaEngine& operator=(const FormulaEngine&) = delete;

    // Compiles `text`; the fault when it is not one formula of the grammar.
    // `allowX` false makes x an unknown name (a constant's definition).
    std::optional<FormulaFault> compile(std::string_view text, bool allowX = true);
    // Compiles `text` over x and the named parameters, whose values valueAt reads from
    // values[0..names.size() - 1]; the array must outlive the compiled formula.
    std::optional<FormulaFault> compileWithParameters(std::string_view text, const std::vector<std::string>& names,
                                                      const double* values);
    // The compiled formula at `x`; NaN when the value is not finite (1/0, ln(-1),
    // overflow).
    double valueAt(double x);

private:
    std::optional<FormulaFault> compileOver(std::string_view text, bool allowX, const std::vector<std::string>& names,
                                            const double* values);
    struct Parser;
    std::unique_ptr<Parser> parser_;
};

// The constants' lines "name = formula" (blank lines skipped), each formula
// over pi, e and the constants before it. `line` and the fault's position say
// where a line is wrong.
struct ConstantsResult {
    std::vector<FormulaConstant> constants;
    std::optional<FormulaFault> fault;
    std::size_t faultLine = 0;  // 1-based, among all lines, when `fault` is set
};
ConstantsResult defineConstants(const std::vector<std::string>& lines);

// A number typed as a formula without x ("2*pi", "a/10"): its value, or the fault; a value that
// is not finite is a fault too.
struct ConstantValue {
    double value = 0.0;
    std::optional<FormulaFault> fault;
};
// The names other than x, the functions and the given constants that `text` uses (a fitted
// formula's parameters), in alphabetical order; or why the text does not parse.
struct FormulaNames {
    std::vector<std::string> names;
    std::optional<FormulaFault> fault;
};
FormulaNames formulaParameterNames(std::string_view text, const std::vector<FormulaConstant>& constants = {});

ConstantValue evaluateConstantText(std::string_view text, const std::vector<FormulaConstant>& constants);

}  // namespace kelvaro
