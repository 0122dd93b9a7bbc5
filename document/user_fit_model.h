// The user's own model of a series fitted by least squares: y = f(x; parameters) in the formula
// converter's syntax, each parameter's start value and optional bounds.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvaro {

struct FitParameterSetting {
    std::string name;
    double start = 1;
    std::optional<double> low;
    std::optional<double> high;
};

struct UserFitModel {
    std::string formula;  // UTF-8, without "y ="
    // Settings by name; a parameter of the formula that has none starts at 1, unbounded.
    std::vector<FitParameterSetting> parameters;
};

}  // namespace kelvaro
