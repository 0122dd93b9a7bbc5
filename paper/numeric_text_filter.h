// The filter of the graph paper wizard's measure boxes: what is typed keeps only its digits.
#pragma once

#include <string>
#include <string_view>

namespace kelvaro {

// The characters of `text`, in their order, that are the ASCII digits 0 to 9, and every "." as
// well unless `digitsOnly`. Full-width digits are dropped: the number reading would not take them.
std::string filterNumericText(std::string_view text, bool digitsOnly);

}  // namespace kelvaro
