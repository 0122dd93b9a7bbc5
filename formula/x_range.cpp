// The converter's X values.
#include "formula/x_range.h"

#include <cmath>

namespace kelvaro {

namespace {

// Points from a step: whole steps that fit into the span, a hair of rounding
// allowed so that 0..1 by 0.1 reaches 1. Beyond the limit it says so rather
// than counting on.
double stepCount(double span, double step) { return std::floor(span / step + 1e-9) + 1.0; }

XValues refused(const char* problem) { return XValues{{}, problem}; }

}  // namespace

XValues makeXValues(const XRange& range) {
    const bool logarithmic = range.spacing == XSpacing::Logarithmic;
    if (!std::isfinite(range.start) || !std::isfinite(range.end))
        return refused("Ｘの開始値と終了値を数値で入力してください。");
    if (range.start == range.end) return refused("Ｘの開始値と終了値が同じです。");
    if (logarithmic && (range.start <= 0.0 || range.end <= 0.0))
        return refused("対数間隔ではＸの開始値と終了値を正の数にしてください。");
    const double low = logarithmic ? std::log10(range.start) : range.start;
    const double high = logarithmic ? std::log10(range.end) : range.end;

    double points = range.count;
    double stride = 0.0;  // in the spaced (linear or log10) values; 0 when a count
                          // divides the span
    if (range.step != 0.0) {
        if (!std::isfinite(range.step) || range.step < 0.0 || (logarithmic && range.step <= 1.0))
            return refused(logarithmic ? "対数間隔の倍率は1より大きい数にしてください。"
                                       : "Ｘの間隔は正の数にしてください。");
        stride = logarithmic ? std::log10(range.step) : range.step;
        points = stepCount(std::fabs(high - low), stride);
        if (high < low) stride = -stride;
    }
    if (!(points >= kFormulaMinPoints)) return refused("Ｘのデータ数が2点に足りません。");
    if (points > kFormulaMaxPoints) return refused("Ｘのデータ数は3000点までです。");

    const int count = static_cast<int>(points);
    XValues result;
    result.values.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double spaced = stride != 0.0 ? low + i * stride : low + i * (high - low) / (count - 1);
        result.values[static_cast<std::size_t>(i)] = logarithmic ? std::pow(10.0, spaced) : spaced;
    }
    result.values.front() = range.start;
    if (stride == 0.0) result.values.back() = range.end;
    return result;
}

}  // namespace kelvaro
