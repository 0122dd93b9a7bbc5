// Rounding halves to even without depending on the floating-point rounding mode.
#include "document/number_rounding.h"

#include <cmath>
#include <limits>

namespace kelvaro {
namespace {

template <typename Int>
Int saturatingRound(double value) {
    if (std::isnan(value)) return 0;
    // The default rounding mode rounds halves to even; nothing in the program changes it.
    double r = std::nearbyint(value);
    if (r >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    if (r <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    return static_cast<Int>(r);
}

}  // namespace

std::int32_t roundHalfEven(double value) { return saturatingRound<std::int32_t>(value); }

std::int16_t roundHalfEven16(double value) { return saturatingRound<std::int16_t>(value); }

}  // namespace kelvaro
