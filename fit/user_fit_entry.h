// What the formula fit's dialog takes: the formula and, per parameter, the start value and the
// optional bounds as typed; read into the series' model once, at OK.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/user_fit_model.h"

namespace kelvaro {

// One parameter's row as typed; an empty bound is no bound.
struct FitParameterEntry {
    std::string name;
    std::string start;
    std::string low;
    std::string high;
};

// The rows the dialog shows for `formula`: one per parameter (the names other than x, in the
// order the fit takes them), each with the texts of the row of that name in `typed`, else those
// of `kept`'s setting, else start 1 and no bounds. None while the formula is blank or does not
// parse.
struct FitParameterRows {
    std::vector<FitParameterEntry> rows;
    std::string problem;  // a blank formula's or why the formula does not parse; empty when it does
};
FitParameterRows fitParameterRows(const std::string& formula, const std::vector<FitParameterEntry>& typed,
                                  const UserFitModel& kept);

// The model of the typed formula and rows, or the message that says what is wrong (a formula that
// does not parse or has no parameter, a start value or bound that is no number, a lower bound not
// below the upper one, a start value outside its bounds).
struct UserFitEntry {
    std::optional<UserFitModel> model;
    std::string problem;
};
UserFitEntry readUserFitEntry(const std::string& formula, const std::vector<FitParameterEntry>& rows);

}  // namespace kelvaro
