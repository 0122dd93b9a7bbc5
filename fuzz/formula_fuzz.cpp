// The formula converter on any text: a fault with its place inside the text, or a table of the
// lines' series whose values are finite or Null; never a crash.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "formula/formula_table.h"

using namespace kelvaro;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The text before the first zero byte is the constants, the rest the formulas.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = text.find('\0');
    FormulaInput input;
    input.range = XRange{-3.0, 3.0, 17, 0.0, XSpacing::Linear};
    if (zero != std::string::npos) input.constantLines = linesOf(text.substr(0, zero));
    input.formulas = linesOf(zero == std::string::npos ? text : text.substr(zero + 1));
    const FormulaRun run = evaluateFormulas(input);
    if (run.problem) {
        if (run.problem->message.empty() || !run.table.x.empty()) std::abort();
        if (run.problem->fault) {
            const std::size_t line = run.problem->line;
            const std::vector<std::string>& lines =
                run.problem->part == FormulaPart::Constant ? input.constantLines : input.formulas;
            if (line == 0 || line > lines.size() || run.problem->fault->position == 0 ||
                run.problem->fault->position > lines[line - 1].size() + 1)
                std::abort();
        }
        return 0;
    }
    if (run.table.series.empty() || run.table.series.size() > static_cast<std::size_t>(kFormulaMaxSeries)) std::abort();
    for (const std::vector<double>& series : run.table.series) {
        if (series.size() != run.table.x.size()) std::abort();
        for (double value : series)
            if (std::isinf(value)) std::abort();
    }
    return 0;
}
