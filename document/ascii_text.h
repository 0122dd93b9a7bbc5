// The one ASCII lower-caser: file name endings, option words and settings keys compare without
// case in ASCII alone, whatever the locale says of other bytes.
#pragma once

#include <string>
#include <string_view>

namespace kelvaro {

constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerAscii(std::string_view text);

// Equal but for the case of ASCII letters.
bool sameAsciiIgnoringCase(std::string_view a, std::string_view b);

}  // namespace kelvaro
