// ASCII case.
#include "document/ascii_text.h"

namespace kelvaro {

// Copies the text and lowers it byte by byte, so every byte outside A to Z, such as UTF-8 bytes,
// stays as it was.
std::string lowerAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = lowerAscii(c);
    return lowered;
}

bool sameAsciiIgnoringCase(std::string_view a, std::string_view b) {
    // Unequal lengths never match, so "Main" against "MAINS" fails here without comparing any
    // byte.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

}  // namespace kelvaro
