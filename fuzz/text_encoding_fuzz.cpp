// The text helper on any bytes: decoding gives scalar values only, encoding them gives well-formed
// UTF-8 and UTF-16 that decode to the same, well-formed text passes unchanged, and every cut keeps
// within its length at whole characters.
#include <cstdlib>
#include <string>

#include "document/text_encoding.h"

using namespace kelvaro;

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

bool isScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

bool isWellFormedUtf16(const std::u16string& units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool high = units[i] >= 0xD800 && units[i] < 0xDC00;
        const bool low = units[i] >= 0xDC00 && units[i] < 0xE000;
        if (low) return false;
        if (!high) continue;
        if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] >= 0xE000) return false;
        ++i;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte chooses the cut lengths, the rest is the text.
    if (size == 0) return 0;
    const std::size_t maxBytes = data[0] % 40;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::u32string codePoints = decodeUtf8(bytes);
    check(codePoints.size() <= bytes.size());
    for (char32_t c : codePoints) check(isScalarValue(c));
    const std::string utf8 = encodeUtf8(codePoints);
    check(decodeUtf8(utf8) == codePoints);
    if (codePoints.find(kReplacementCharacter) == std::u32string::npos) check(utf8 == bytes);

    const std::u16string utf16 = utf8ToUtf16(bytes);
    check(isWellFormedUtf16(utf16));
    const std::u16string cutUtf16 = truncateUtf16(utf16, maxBytes);
    check(cutUtf16.size() <= maxBytes && utf16.compare(0, cutUtf16.size(), cutUtf16) == 0);
    check(isWellFormedUtf16(cutUtf16));

    const std::string cp932 = utf8ToCp932(bytes);
    const std::string cutCp932 = truncateCp932(cp932, maxBytes);
    check(cutCp932.size() <= maxBytes && cp932.compare(0, cutCp932.size(), cutCp932) == 0);
    check(decodeUtf8(cp932ToUtf8(bytes)).size() <= bytes.size());

    const std::string face = truncateUtf8ToCp932Bytes(bytes, maxBytes);
    check(utf8ToCp932(face).size() <= maxBytes && utf8.compare(0, face.size(), face) == 0);
    return 0;
}
