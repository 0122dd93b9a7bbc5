// Conversion between UTF-8 (every text inside the program), UTF-16 (EMF texts, Qt strings, PDF
// text maps) and the Japanese ANSI code page (CP932), in which data files, the paper catalogue,
// settings and WMF texts travel.
//
// Bytes that are no UTF-8 read the same way in every file we write: each maximal invalid subpart
// (the longest start of a well-formed sequence, or else one byte) becomes one U+FFFD. So an
// overlong form (C0 AF) or an encoded surrogate (ED A0 80) never reads as a character, and a cut
// sequence never swallows the character after it. CP932 has no U+FFFD: there it becomes "?", as
// does every other character that CP932 cannot hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvaro {

constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Code points of a UTF-8 text.
std::u32string decodeUtf8(std::string_view utf8);
// UTF-8 of code points; a surrogate or a value beyond U+10FFFF becomes U+FFFD.
std::string encodeUtf8(std::u32string_view codePoints);
void appendUtf8(std::string& out, char32_t codePoint);
// Well-formed UTF-8: nothing in it would read as U+FFFD that was not written so.
bool isValidUtf8(std::string_view bytes);

// UTF-16 code units of code points (pairs beyond U+FFFF; surrogates and values beyond U+10FFFF
// become U+FFFD).
std::u16string encodeUtf16(std::u32string_view codePoints);
std::u16string utf8ToUtf16(std::string_view utf8);
// At most maxUnits code units, never half of a surrogate pair.
std::u16string truncateUtf16(std::u16string_view utf16, std::size_t maxUnits);

// Characters that CP932 cannot hold become "?".
std::string encodeCp932(std::u32string_view codePoints);
std::string utf8ToCp932(std::string_view utf8);
// Bytes that are no CP932 become U+FFFD, one byte each.
std::string cp932ToUtf8(std::string_view cp932);
// At most maxBytes bytes of a CP932 text, never half of a double-byte character.
std::string truncateCp932(std::string_view cp932, std::size_t maxBytes);
// The longest start of a UTF-8 text, in whole characters, whose CP932 form takes at most maxBytes
// (as a Windows LOGFONT face name must).
std::string truncateUtf8ToCp932Bytes(std::string_view utf8, std::size_t maxBytes);

}  // namespace kelvaro
