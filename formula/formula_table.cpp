// Evaluating the converter's formulas over the X values.
#include "formula/formula_table.h"

#include <algorithm>

namespace kelvaro {

namespace {

// An empty text counts as blank too.
bool isBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The table stays empty whenever a problem is returned.
FormulaRun problemRun(FormulaPart part, std::size_t line, std::optional<FormulaFault> fault, std::string message) {
    FormulaRun run;
    run.problem = FormulaProblem{part, line, std::move(fault), std::move(message)};
    return run;
}

}  // namespace

FormulaRun evaluateFormulas(const FormulaInput& input, std::size_t rows) {
    XValues x = makeXValues(input.range);
    // The checks run in the order range, constants, formulas; only the first fault found is
    // reported.
    if (!x.problem.empty()) return problemRun(FormulaPart::Range, 0, std::nullopt, x.problem);

    const ConstantsResult constants = defineConstants(input.constantLines);
    if (constants.fault)
        return problemRun(FormulaPart::Constant, constants.faultLine, constants.fault,
                          "定数 " + std::to_string(constants.faultLine) + "行目: " + describeFault(*constants.fault));

    // lines holds the indices of non-blank formulas; messages add 1 to give the 1-based place
    // among all lines, blank ones included.
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < input.formulas.size(); ++i) {
        if (!isBlank(input.formulas[i])) lines.push_back(i);
    }
    if (lines.empty()) return problemRun(FormulaPart::Formula, 0, std::nullopt, "式を入力してください。");
    // lines[kFormulaMaxSeries] is the 100th non-blank formula, so the fault names its line.
    if (lines.size() > static_cast<std::size_t>(kFormulaMaxSeries))
        return problemRun(FormulaPart::Formula, lines[kFormulaMaxSeries] + 1, std::nullopt, "式は99個までです。");

    FormulaEngine engine(constants.constants);
    for (std::size_t line : lines) {
        if (std::optional<FormulaFault> fault = engine.compile(input.formulas[line]))
            return problemRun(FormulaPart::Formula, line + 1, fault,
                              "式 " + std::to_string(line + 1) + "行目: " + describeFault(*fault));
    }

    FormulaRun run;
    FormulaTable& table = run.table;
    table.x = std::move(x.values);
    // For a preview with rows 5 and 101 X values, only the first 5 are kept and evaluated.
    if (rows > 0 && rows < table.x.size()) table.x.resize(rows);
    for (std::size_t line : lines) {
        // The engine holds one compiled formula at a time, so each formula is compiled again
        // before it is evaluated; the first pass has already shown that it compiles.
        engine.compile(input.formulas[line]);
        std::vector<double> values(table.x.size());
        std::transform(table.x.begin(), table.x.end(), values.begin(),
                       [&engine](double value) { return engine.valueAt(value); });
        table.series.push_back(std::move(values));
        table.formulas.push_back(input.formulas[line]);
    }
    return run;
}

}  // namespace kelvaro
