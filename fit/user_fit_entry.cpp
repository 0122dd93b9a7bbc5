// Reading the formula fit's dialog into the series' model.
#include "fit/user_fit_entry.h"

#include "document/number_format.h"
#include "document/number_parse.h"
#include "formula/formula_engine.h"

namespace kelvaro {

namespace {

// A whole number text (no digit-group commas, which the number reader would stop at).
std::optional<double> numberOf(const std::string& text) {
    // Both checks must pass, so "1,000" is refused rather than read as 1.
    if (!isNumeric(text) || text.find(',') != std::string::npos) return std::nullopt;
    return numericPrefix(text);
}

// Only spaces and tabs count as blank; an empty text is blank too.
bool isBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

constexpr const char* kNoFormulaProblem = "式を入力してください。";

// Turns a stored setting back into row texts. An absent bound becomes an empty text, which readRow
// reads back as no bound.
FitParameterEntry entryOfSetting(const FitParameterSetting& setting) {
    return FitParameterEntry{setting.name, shortestDecimal(setting.start),
                             setting.low ? shortestDecimal(*setting.low) : std::string(),
                             setting.high ? shortestDecimal(*setting.high) : std::string()};
}

// Reads one row's texts into `setting`; the message of the first text that is wrong, or empty.
std::string readRow(const FitParameterEntry& row, FitParameterSetting& setting) {
    setting.name = row.name;
    const std::optional<double> start = numberOf(row.start);
    if (!start) return row.name + " の初期値が数値ではありません。";
    setting.start = *start;
    // Pairs each bound's text with its field so that one loop reads both; a blank text leaves the
    // field as the caller set it.
    const std::pair<const std::string*, std::optional<double>*> bounds[] = {{&row.low, &setting.low},
                                                                            {&row.high, &setting.high}};
    for (const auto& [text, value] : bounds) {
        if (isBlank(*text)) continue;
        *value = numberOf(*text);
        // Comparing the text's address with that of row.low picks the message for the lower or the
        // upper bound.
        if (!*value) return row.name + (text == &row.low ? " の下限" : " の上限") + "が数値ではありません。";
    }
    // Equal bounds are refused too, for example low 2 and high 2. A start equal to a bound passes
    // the next check.
    if (setting.low && setting.high && !(*setting.low < *setting.high)) return row.name + " の下限が上限以上です。";
    if ((setting.low && setting.start < *setting.low) || (setting.high && setting.start > *setting.high))
        return row.name + " の初期値が下限と上限の間にありません。";
    return {};
}

}  // namespace

FitParameterRows fitParameterRows(const std::string& formula, const std::vector<FitParameterEntry>& typed,
                                  const UserFitModel& kept) {
    FitParameterRows result;
    // Nothing typed yet is no wrong formula: the same word as OK gives.
    if (isBlank(formula)) {
        result.problem = kNoFormulaProblem;
        return result;
    }
    const FormulaNames names = formulaParameterNames(formula);
    if (names.fault) {
        result.problem = "式が正しくありません。" + describeFault(*names.fault);
        return result;
    }
    // Rows follow the order of the names that the formula engine returns.
    for (const std::string& name : names.names) {
        FitParameterEntry entry{name, "1", "", ""};
        bool found = false;
        for (const FitParameterEntry& row : typed) {
            if (row.name != name) continue;
            // The loop does not stop at a match, so when several typed rows share a name, the last
            // one wins.
            entry = row;
            found = true;
        }
        // Kept settings fill in only the names that no typed row covered; among kept settings of
        // the same name, the last one wins.
        for (const FitParameterSetting& setting : kept.parameters)
            if (!found && setting.name == name) entry = entryOfSetting(setting);
        result.rows.push_back(entry);
    }
    return result;
}

UserFitEntry readUserFitEntry(const std::string& formula, const std::vector<FitParameterEntry>& rows) {
    UserFitEntry entry;
    const FormulaNames names = formulaParameterNames(formula);
    // The names are parsed first, but a blank formula still reports the no-formula message before
    // any parse fault.
    if (isBlank(formula)) {
        entry.problem = kNoFormulaProblem;
        return entry;
    }
    if (names.fault) {
        entry.problem = "式が正しくありません。" + describeFault(*names.fault);
        return entry;
    }
    // A formula that parses but names nothing besides x leaves nothing to fit.
    if (names.names.empty()) {
        entry.problem = "式に x 以外の名前（パラメーター）がありません。";
        return entry;
    }
    UserFitModel model;
    model.formula = formula;
    for (const std::string& name : names.names) {
        // A parameter without a row of its name keeps start 1 and no bounds.
        FitParameterSetting setting{name, 1, {}, {}};
        for (const FitParameterEntry& row : rows) {
            if (row.name != name) continue;
            entry.problem = readRow(row, setting);
            // The first wrong row ends the reading, and no model is returned.
            if (!entry.problem.empty()) return entry;
        }
        model.parameters.push_back(setting);
    }
    entry.model = std::move(model);
    return entry;
}

}  // namespace kelvaro
