// The English family names of the Japanese fonts, for files whose readers take face names as ASCII.
#pragma once

#include <string>

namespace kelvaro {

// The English family name of a common Japanese font named in Japanese ("ＭＳ Ｐゴシック" gives
// "MS PGothic"), keeping a leading "@" of vertical writing; any other name unchanged (UTF-8).
std::string englishFaceName(const std::string& utf8);

}  // namespace kelvaro
