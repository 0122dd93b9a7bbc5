// Names for the rows of GoogleTest's tables. GoogleTest takes only letters, digits and '_' in a
// row's name, so the other characters of a case's text are spelled out or shown as hex bytes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kelvaro {

namespace row_name_detail {

inline const char* spelled(char c) {
    switch (c) {
    case ' ': return "space";
    case '\t': return "tab";
    case '\r': return "CR";
    case '\n': return "LF";
    case '\0': return "NUL";
    case '-': return "minus";
    case '+': return "plus";
    case '.': return "dot";
    case ',': return "comma";
    case '&': return "amp";
    case '/': return "slash";
    case '\\': return "backslash";
    case ':': return "colon";
    case '"': return "quote";
    default: return nullptr;
    }
}

inline bool isAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

inline void appendWord(std::string& name, const std::string& word) {
    if (!name.empty() && name.back() != '_') name += '_';
    name += word;
    name += '_';
}

inline std::string trimmed(std::string name, const char* whenEmpty) {
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? std::string(whenEmpty) : name;
}

inline std::string hexByte(char c) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    return hex;
}

}  // namespace row_name_detail

// A case's input text as a row name, every character kept apart: "-.5" -> "minus_dot_5",
// " 1" -> "space_1", "" -> "empty".
inline std::string textRowName(std::string_view text) {
    using namespace row_name_detail;
    std::string name;
    for (char c : text) {
        if (isAsciiAlnum(c)) {
            name += c;
        } else if (const char* word = spelled(c)) {
            appendWord(name, word);
        } else {
            appendWord(name, hexByte(c));
        }
    }
    return trimmed(name, "empty");
}

// A number as a row name, from its shortest exact text: -0.0 -> "minus_0", 1e-05 -> "1e_minus_05".
inline std::string numberRowName(double value) {
    char text[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value || value != value) break;
    }
    return textRowName(text);
}

// A case's description as a row name: blanks and dashes become '_' ("right-aligned blanks" ->
// "right_aligned_blanks"), other characters are spelled out as textRowName does.
inline std::string describedRowName(std::string_view description) {
    using namespace row_name_detail;
    std::string name;
    for (char c : description) {
        if (isAsciiAlnum(c)) {
            name += c;
        } else if (c == ' ' || c == '-' || c == '_') {
            if (!name.empty() && name.back() != '_') name += '_';
        } else if (const char* word = spelled(c)) {
            appendWord(name, word);
        } else {
            appendWord(name, hexByte(c));
        }
    }
    return trimmed(name, "unnamed");
}

}  // namespace kelvaro
