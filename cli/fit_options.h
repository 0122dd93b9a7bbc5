// The values of kelvaro-render's fit options: "--fit COL=FORMULA", "--start COL=NAME=VALUE,...",
// "--bounds COL=NAME=LOW:HIGH,...".
#pragma once

#include <string>
#include <vector>

#include "document/user_fit_model.h"

namespace kelvaro {

struct FitOptionValue {
    int column = 0;
    std::string formula;                          // --fit
    std::vector<FitParameterSetting> parameters;  // --start, --bounds: the settings given
    std::string error;                            // empty when the value is good
};

FitOptionValue parseFitFormulaOption(const std::string& value);
FitOptionValue parseFitStartOption(const std::string& value);
// LOW or HIGH may be left empty: no bound on that side.
FitOptionValue parseFitBoundsOption(const std::string& value);

// Folds start values or bounds given for `model` into it, by parameter name.
void mergeFitParameters(UserFitModel& model, const std::vector<FitParameterSetting>& given, bool bounds);

}  // namespace kelvaro
