// Conversion between UTF-8 (every text inside the program) and the Japanese ANSI code page
// (CP932), in which data files, the paper catalogue, settings and WMF texts travel.
#pragma once

#include <string>

namespace kelvaro {

// Characters that CP932 cannot hold become "?".
std::string utf8ToCp932(const std::string& utf8);
// Invalid byte sequences become U+FFFD.
std::string cp932ToUtf8(const std::string& cp932);
// UTF-16LE code units of a UTF-8 text (invalid sequences become U+FFFD).
std::u16string utf8ToUtf16(const std::string& utf8);

}  // namespace kelvaro
