// Digit filter of the wizard's measure boxes.
#include "paper/numeric_text_filter.h"

namespace kelvaro {

std::string filterNumericText(std::string_view text, bool digitsOnly) {
    std::string kept;
    kept.reserve(text.size());
    // ASCII bytes never occur inside a UTF-8 multibyte character, so a byte scan is safe.
    for (char c : text)
        if ((c >= '0' && c <= '9') || (c == '.' && !digitsOnly)) kept += c;
    return kept;
}

}  // namespace kelvaro
