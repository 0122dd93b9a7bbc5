// The formula converter's history in the settings file.
#include "config/formula_history.h"

#include "document/text_encoding.h"

#include <algorithm>

namespace kelvaro {

namespace {

constexpr std::string_view kFormulaKey = "Formula";
constexpr std::string_view kConstantKey = "Constant";

// Only spaces and tabs are trimmed: "  a = 2.5\t" becomes "a = 2.5", and a text of blanks alone
// becomes empty.
std::string trimmedText(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A line break would split the one-line value. The byte limit is measured on the CP932 form, so a
// text over kSettingTextMaxBytes is dropped whole rather than cut.
bool fitsTheFile(const std::string& text) {
    return !text.empty() && text.find_first_of("\r\n") == std::string::npos &&
           utf8ToCp932(text).size() <= kSettingTextMaxBytes;
}

// Empty slots are skipped, not taken as the end, so an empty Formula3 still lets Formula4 onward
// be read.
std::vector<std::string> readList(const SettingsFile& file, std::string_view key) {
    std::vector<std::string> texts;
    for (std::size_t i = 1; i <= kFormulaHistoryLength; ++i) {
        std::string text = file.readSettingText(kFormulaHistorySection, std::string(key) + std::to_string(i), "");
        if (!text.empty()) texts.push_back(std::move(text));
    }
    return texts;
}

bool writeList(const SettingsFile& file, std::string_view key, const std::vector<std::string>& texts) {
    bool written = true;
    for (std::size_t i = 0; i < kFormulaHistoryLength; ++i) {
        // Slots past the list's end are written empty, which clears entries left over from a
        // longer list.
        const std::string value = i < texts.size() ? texts[i] : std::string();
        // The write is called before && so that every slot is written even after a failure; one
        // failure makes the result false.
        written = file.writeSetting(kFormulaHistorySection, std::string(key) + std::to_string(i + 1), value) && written;
    }
    return written;
}

}  // namespace

// Worked example: history {"b", "c"} and used {" c ", "a"} give {"c", "a", "b"}. The used texts
// are added first and trimmed, and a text already taken is dropped.
std::vector<std::string> rememberTexts(const std::vector<std::string>& history, const std::vector<std::string>& used) {
    std::vector<std::string> result;
    auto add = [&result](const std::string& text) {
        const std::string kept = trimmedText(text);
        // The length limit is checked at each add, so once the result is full the rest of the
        // history is ignored.
        if (result.size() < kFormulaHistoryLength && fitsTheFile(kept) &&
            std::find(result.begin(), result.end(), kept) == result.end())
            result.push_back(kept);
    };
    for (const std::string& text : used) add(text);
    for (const std::string& text : history) add(text);
    return result;
}

FormulaHistory readFormulaHistory(const SettingsFile& file) {
    return FormulaHistory{readList(file, kFormulaKey), readList(file, kConstantKey)};
}

bool writeFormulaHistory(const SettingsFile& file, const FormulaHistory& history) {
    const bool formulas = writeList(file, kFormulaKey, history.formulas);
    return writeList(file, kConstantKey, history.constants) && formulas;
}

}  // namespace kelvaro
