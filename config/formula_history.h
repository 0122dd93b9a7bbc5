// The formula converter's history: the last formulas and constant lines used,
// newest first, kept in a section of their own of the settings file.
#pragma once

#include "config/settings_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

inline constexpr std::string_view kFormulaHistorySection = "FormulaHistory";
inline constexpr std::size_t kFormulaHistoryLength = 20;

struct FormulaHistory {
    std::vector<std::string> formulas;   // newest first
    std::vector<std::string> constants;  // "a = 2.5" lines, newest first
};

// `history` with the texts of `used` in front, in their order: blank texts and
// texts the settings file cannot hold whole (over kSettingTextMaxBytes in
// CP932) left out, each text once, at most kFormulaHistoryLength.
std::vector<std::string> rememberTexts(const std::vector<std::string>& history, const std::vector<std::string>& used);

// Keys Formula1..Formula20 and Constant1..Constant20; empty values are no
// entries.
FormulaHistory readFormulaHistory(const SettingsFile& file);
// Writes every key, emptying those past the lists' ends. False when a write
// failed.
bool writeFormulaHistory(const SettingsFile& file, const FormulaHistory& history);

}  // namespace kelvaro
