// The converter at its limits: 99 formulas over 3000 points, as the dialog's OK
// evaluates them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formula/formula_table.h"

namespace kelvaro {
namespace {

// Formulas of the kinds scientists type: a damped wave, a calibration
// polynomial, a decay, a Gaussian, each with a constant of its own per series.
FormulaInput largestFormulaInput() {
    FormulaInput input;
    input.range = XRange{0.0, 10.0, kFormulaMaxPoints, 0.0, XSpacing::Linear};
    input.constantLines = {"a = 2.5", "w = 2*pi/3", "s = 0.8"};
    const std::vector<std::string> kinds = {"a*sin(w*x)*exp(-x/K)", "K + 0.5*x - 0.02*x^2 + 1e-4*x^3",
                                            "a*exp(-x/K) + 0.1", "exp(-(x-K/20)^2/(2*s^2))/(s*sqrt(2*pi))"};
    for (int series = 0; series < kFormulaMaxSeries; ++series) {
        std::string formula = kinds[static_cast<std::size_t>(series) % kinds.size()];
        formula.replace(formula.find('K'), 1, std::to_string(series + 1));
        input.formulas.push_back(formula);
    }
    return input;
}

void BM_NinetyNineFormulasOver3000Points(benchmark::State& state) {
    const FormulaInput input = largestFormulaInput();
    for (auto _ : state) {
        FormulaRun run = evaluateFormulas(input);
        benchmark::DoNotOptimize(run.table.series.data());
    }
    state.SetItemsProcessed(state.iterations() * kFormulaMaxPoints * kFormulaMaxSeries);
}
BENCHMARK(BM_NinetyNineFormulasOver3000Points)->Unit(benchmark::kMillisecond);

// The preview's share while the user types: the first rows and every formula
// checked.
void BM_PreviewOfNinetyNineFormulas(benchmark::State& state) {
    const FormulaInput input = largestFormulaInput();
    for (auto _ : state) {
        FormulaRun run = evaluateFormulas(input, 20);
        benchmark::DoNotOptimize(run.table.series.data());
    }
}
BENCHMARK(BM_PreviewOfNinetyNineFormulas)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvaro
