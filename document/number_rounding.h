// Rounding doubles to the integers of coordinates and stored values.
#pragma once

#include <cstdint>

namespace kelvaro {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Values beyond
// the type's range saturate at its limits; NaN gives 0.
std::int32_t roundHalfEven(double value);
std::int16_t roundHalfEven16(double value);

}  // namespace kelvaro
