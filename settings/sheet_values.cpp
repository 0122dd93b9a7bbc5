// Reading the sheet's tick mode and limit texts.
#include "settings/sheet_values.h"

#include "document/number_text.h"

namespace kelvaro {

// An exact caption match; the loop index is the TickMode, since the captions are in enum order.
TickMode readTickMode(std::string_view text) {
    for (std::size_t i = 0; i < kTickModeItems.size(); ++i)
        if (kTickModeItems[i] == text) return static_cast<TickMode>(i);
    return TickMode::Hidden;
}

AxisLimit readAxisLimit(std::string_view text) {
    static constexpr std::string_view kAuto = "AUTO";
    // Case is folded for ASCII letters only: "auto" and "aUtO" match, while " Auto" differs in
    // length and reads as its numeric prefix.
    bool automatic = text.size() == kAuto.size();
    for (std::size_t i = 0; automatic && i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        automatic = c == kAuto[i];
    }
    return automatic ? AxisLimit::fromData() : AxisLimit::typed(numericPrefix(text));
}

}  // namespace kelvaro
