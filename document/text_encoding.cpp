// UTF-8 and UTF-16 by hand, with the one reading of invalid bytes; CP932 through iconv.
#include "document/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace kelvaro {
namespace {

// What a lead byte starts: the length of its well-formed sequence (0: none) and the range of the
// second byte, which shuts out overlong forms, surrogates and values beyond U+10FFFF.
struct SequenceStart {
    std::size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

// Sorts a lead byte into the length of the sequence it starts and the range allowed for the second
// byte. Bytes 80–C1 and F5–FF get length 0, so they never start a character. E0, ED, F0 and F4
// narrow the second byte. Example: ED allows only 80–9F, so ED A0 80 fails at A0.
SequenceStart sequenceStart(unsigned char lead) {
    if (lead < 0x80) return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

struct DecodedCharacter {
    char32_t codePoint;
    std::size_t length;  // bytes taken, the whole maximal invalid subpart for U+FFFD
};

// The caller keeps at below utf8.size(). On failure the length is the number of bytes already
// accepted, so the failing byte is not consumed and starts the next character. Example: E2 82 41
// gives U+FFFD with length 2, then 'A'.
DecodedCharacter decodeAt(std::string_view utf8, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(utf8[at]);
    const SequenceStart start = sequenceStart(lead);
    if (start.length == 0) return {kReplacementCharacter, 1};
    if (start.length == 1) return {lead, 1};
    // Keeps only the payload bits of the lead byte. For length 2 the mask is 0x7F >> 2 = 0x1F
    // (five bits); for length 4 it is 0x7F >> 4 = 0x07 (three bits).
    char32_t codePoint = lead & (0x7Fu >> start.length);
    for (std::size_t k = 1; k < start.length; ++k) {
        // A sequence cut off by the end of the text becomes one U+FFFD covering the k bytes that
        // are there.
        if (at + k >= utf8.size()) return {kReplacementCharacter, k};
        const unsigned char b = static_cast<unsigned char>(utf8[at + k]);
        const unsigned char low = k == 1 ? start.secondLow : 0x80;
        const unsigned char high = k == 1 ? start.secondHigh : 0xBF;
        if (b < low || b > high) return {kReplacementCharacter, k};
        codePoint = (codePoint << 6) | (b & 0x3Fu);
    }
    return {codePoint, start.length};
}

bool isScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// A byte in these ranges is counted by truncateCp932 as the first of a two-byte character.
bool isCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Converts with iconv; what cannot be converted becomes the replacement, one input unit (of
// unitBytes bytes) at a time. Nothing when iconv lacks the conversion.
std::optional<std::string> convert(const char* to, const char* from, std::string_view input, std::size_t unitBytes,
                                   const std::string& replacement) {
    iconv_t cd = iconv_open(to, from);
    // A failed iconv_open hands back (iconv_t)-1; the callers then fall back to ASCII.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.reserve(input.size() * 2);
    std::vector<char> buffer(4096);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        // Each call fills at most the 4096-byte buffer. E2BIG only means the buffer is full, so
        // the loop appends what was written and calls again.
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Output is appended before the error check, so text converted ahead of a bad unit is
        // kept.
        out.append(buffer.data(), buffer.size() - outLeft);
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: skip one unit and mark it.
            out += replacement;
            // The min stops a short unit at the end of the input (EINVAL) from moving past the
            // input.
            const size_t skip = std::min(unitBytes, inLeft);
            in += skip;
            inLeft -= skip;
            // Resets the conversion state after the skip, so no shift state left by the bad unit
            // carries over.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

// Bytes go low byte first, matching the "UTF-32LE" name given to iconv. Example: U+3042 becomes 42
// 30 00 00.
std::string utf32le(std::u32string_view codePoints) {
    std::string bytes;
    bytes.reserve(codePoints.size() * 4);
    for (char32_t c : codePoints)
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((c >> shift) & 0xFF);
    return bytes;
}

}  // namespace

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    // Every step takes at least one byte, because decodeAt never returns length 0, so the loop
    // always ends. The reserve is an upper bound on the code point count.
    for (std::size_t i = 0; i < utf8.size();) {
        const DecodedCharacter c = decodeAt(utf8, i);
        out += c.codePoint;
        i += c.length;
    }
    return out;
}

// Picks the form by magnitude. Example: U+00E9 gives 0xC0 | (0xE9 >> 6) = C3, then 0x80 | 0x29 =
// A9.
void appendUtf8(std::string& out, char32_t c) {
    if (!isScalarValue(c)) c = kReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decoding turns each invalid subpart into U+FFFD, which encodes as EF BF BD and so differs from
// the original bytes. Any invalid byte therefore breaks the equality, while a U+FFFD that was
// really written as EF BF BD survives.
bool isValidUtf8(std::string_view bytes) { return encodeUtf8(decodeUtf8(bytes)) == bytes; }

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) appendUtf8(out, c);
    return out;
}

std::u16string encodeUtf16(std::u32string_view codePoints) {
    std::u16string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        if (!isScalarValue(c)) c = kReplacementCharacter;
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // Example: U+1F600 gives 0xF600. The high unit is 0xD800 + (0xF600 >> 10) = D83D and
            // the low unit is 0xDC00 + 0x200 = DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) { return encodeUtf16(decodeUtf8(utf8)); }

std::u16string truncateUtf16(std::u16string_view utf16, std::size_t maxUnits) {
    if (utf16.size() <= maxUnits) return std::u16string(utf16);
    std::size_t end = maxUnits;
    // The cut moves back one unit only when the last kept unit is a high surrogate and the first
    // dropped one is its low half. Example: a pair at units 2–3 with maxUnits 3 keeps 2 units.
    const bool cutsPair =
        end > 0 && utf16[end - 1] >= 0xD800 && utf16[end - 1] < 0xDC00 && utf16[end] >= 0xDC00 && utf16[end] < 0xE000;
    if (cutsPair) --end;
    return std::u16string(utf16.substr(0, end));
}

std::string encodeCp932(std::u32string_view codePoints) {
    // Each code point is one 4-byte input unit, so a code point that CP932 cannot hold becomes
    // exactly one "?".
    if (std::optional<std::string> cp932 = convert("CP932", "UTF-32LE", utf32le(codePoints), 4, "?")) return *cp932;
    // Without the code page in iconv, ASCII is all that can be written for sure.
    std::string ascii;
    for (char32_t c : codePoints) ascii += c < 0x80 ? static_cast<char>(c) : '?';
    return ascii;
}

std::string utf8ToCp932(std::string_view utf8) { return encodeCp932(decodeUtf8(utf8)); }

std::string cp932ToUtf8(std::string_view cp932) {
    // CP932 input is stepped one byte at a time past bytes that cannot be converted, and each such
    // byte becomes EF BF BD.
    if (std::optional<std::string> utf8 = convert("UTF-8", "CP932", cp932, 1, "\xEF\xBF\xBD")) return *utf8;
    std::u32string ascii;
    for (char c : cp932)
        ascii += static_cast<unsigned char>(c) < 0x80 ? static_cast<char32_t>(c) : kReplacementCharacter;
    return encodeUtf8(ascii);
}

std::string truncateCp932(std::string_view cp932, std::size_t maxBytes) {
    std::size_t i = 0;
    // Stops before the first character that would go over maxBytes. Example: "A" followed by a
    // two-byte character, with maxBytes 2, keeps only "A".
    while (i < cp932.size()) {
        const std::size_t width = isCp932LeadByte(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
        if (i + width > maxBytes) break;
        i += width;
    }
    // A lead byte at the very end still counts as 2, so i can pass cp932.size() by one; the min
    // keeps the substr inside the text.
    return std::string(cp932.substr(0, std::min(i, cp932.size())));
}

std::string truncateUtf8ToCp932Bytes(std::string_view utf8, std::size_t maxBytes) {
    const std::u32string codePoints = decodeUtf8(utf8);
    // If the whole text fits, it is returned with invalid bytes already replaced. Otherwise each
    // code point is measured alone. Example: "aあb" with maxBytes 3 adds 1 + 2 = 3, then 4 > 3, so
    // two code points are kept.
    if (encodeCp932(codePoints).size() <= maxBytes) return encodeUtf8(codePoints);
    std::size_t kept = 0;
    std::size_t bytes = 0;
    for (; kept < codePoints.size(); ++kept) {
        bytes += encodeCp932(codePoints.substr(kept, 1)).size();
        if (bytes > maxBytes) break;
    }
    return encodeUtf8(std::u32string_view(codePoints).substr(0, kept));
}

}  // namespace kelvaro
