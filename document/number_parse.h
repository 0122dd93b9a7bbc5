// Reading numbers from texts: the leading number of a text and the numeric test, both
// independent of the C locale.
#pragma once

#include <string_view>

namespace kelvaro {

// The value of the longest leading part of `text` that forms a number. Blanks, tabs and line feeds
// are skipped anywhere. Forms: [sign] digits [. digits] [E|D [sign] digits] (either case), or
// "&H" hex digits / "&O" octal digits read as an unsigned integer. No such part gives 0
// ("12abc" 12, "abc" 0, "1,5" 1, "NaN" 0, "Infinity" 0). A magnitude beyond the double range
// gives +-infinity ("1e400"); one below it gives 0 or a subnormal.
double numericPrefix(std::string_view text);

// True when the whole text, blanks and tabs allowed at both ends, is one number of the forms of
// numericPrefix, with "," digit-group separators allowed between the digits of the integer part
// ("1,234.5"), and its value is finite. The empty text is not numeric.
bool isNumeric(std::string_view text);

}  // namespace kelvaro
