// Filtering text for XML.
#include "output/xml_text.h"

#include <cstdint>

#include "document/text_encoding.h"

namespace kelvaro {

// Scans bytes rather than characters: a byte below 0x20 never occurs inside a UTF-8 multibyte
// sequence, so dropping one leaves every other character whole, and bytes 0x80 and above pass
// untouched.
std::string xmlAllowedText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
        // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
        if (c == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xBE) {
            // Together with the loop's ++i this skips all three bytes, so "a" EF BF BF "b" gives
            // "ab".
            i += 2;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

namespace {

bool xmlCanHold(char32_t cp) {
    if (cp < 0x20) return cp == 0x09 || cp == 0x0A || cp == 0x0D;
    return cp != 0xFFFE && cp != 0xFFFF;
}

}  // namespace

void appendXmlEscaped(std::string& out, const std::string& utf8) {
    // Works on decoded code points, so xmlCanHold keeps the same rule as xmlAllowedText, and
    // appendUtf8 re-encodes each character that is kept.
    for (char32_t c : decodeUtf8(utf8)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (xmlCanHold(c)) appendUtf8(out, c);
        }
    }
}

}  // namespace kelvaro
