// The X values of the converter: from a start to an end by a number of points
// or a step, spaced linearly or logarithmically.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvaro {

inline constexpr int kFormulaMinPoints = 2;
inline constexpr int kFormulaMaxPoints = 3000;  // the rows a read takes

enum class XSpacing : std::uint8_t { Linear = 0, Logarithmic = 1 };

struct XRange {
    double start = 0.0;
    double end = 1.0;
    int count = 101;    // used when step is 0
    double step = 0.0;  // > 0: the step (linear) or the factor between neighbours
                        // (logarithmic)
    XSpacing spacing = XSpacing::Linear;
};

// The values, or the reason in Japanese why there are none. Linear values are
// start + i (end - start) / (count - 1); logarithmic ones are 10 to the power
// spaced the same way between log10(start) and log10(end). Both end exactly at
// `end`. A step runs from the start toward the end while it does not pass it.
struct XValues {
    std::vector<double> values;
    std::string problem;
};
XValues makeXValues(const XRange& range);

}  // namespace kelvaro
