// Parsing of the fit options' values.
#include "cli/fit_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace kelvaro {

namespace {

// A whole finite decimal number, nothing else.
std::optional<double> parseNumber(const std::string& text) {
    // Rejects empty text, any trailing character, overflow and infinities or NaN, e.g. "1.5x"
    // stops strtod at x and gives no value; strtod skips leading blanks.
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "COL=REST" with COL 0..99.
bool splitColumn(const std::string& value, FitOptionValue& out, std::string& rest, const char* form) {
    const std::size_t eq = value.find('=');
    const std::string column = eq == std::string::npos ? std::string() : value.substr(0, eq);
    // COL is one or two digits before the first '=', so "7" and "07" give 7, "100" is refused, and
    // text without '=' has no column.
    bool digits = !column.empty() && column.size() <= 2;
    for (char c : column) digits = digits && c >= '0' && c <= '9';
    if (!digits) {
        out.error = "'" + value + "' is not " + form + " with COL 0..99";
        return false;
    }
    out.column = std::atoi(column.c_str());
    rest = value.substr(eq + 1);
    return true;
}

// "NAME=TEXT,NAME=TEXT..." with `parse` reading each TEXT into a setting.
template <class Parse>
FitOptionValue parseSettings(const std::string& value, const char* form, Parse parse) {
    FitOptionValue out;
    std::string rest;
    if (!splitColumn(value, out, rest, form)) return out;
    std::size_t at = 0;
    while (true) {
        // Items are split on each comma, e.g. "3=a=1,b=2" gives column 3 and items "a=1" and
        // "b=2"; an empty item, as from a trailing comma, has no name and fails.
        const std::size_t comma = rest.find(',', at);
        const std::string item = rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const std::size_t eq = item.find('=');
        FitParameterSetting setting;
        setting.name = eq == std::string::npos ? std::string() : item.substr(0, eq);
        // The name is checked first, so parse never sees an item without '='; the first error
        // stops the loop, leaving the settings read so far in out.
        if (setting.name.empty() || !parse(item.substr(eq + 1), setting)) {
            out.error = "'" + item + "' in '" + value + "' is not " + form;
            return out;
        }
        out.parameters.push_back(setting);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

}  // namespace

FitOptionValue parseFitFormulaOption(const std::string& value) {
    FitOptionValue out;
    std::string rest;
    if (!splitColumn(value, out, rest, "COL=FORMULA")) return out;
    // A blank formula sets the error, yet the column and text are still stored.
    if (rest.find_first_not_of(" \t") == std::string::npos) out.error = "'" + value + "' has no formula";
    out.formula = rest;
    return out;
}

FitOptionValue parseFitStartOption(const std::string& value) {
    return parseSettings(value, "COL=NAME=VALUE[,NAME=VALUE...]", [](const std::string& text, FitParameterSetting& s) {
        const std::optional<double> start = parseNumber(text);
        if (start) s.start = *start;
        return start.has_value();
    });
}

FitOptionValue parseFitBoundsOption(const std::string& value) {
    return parseSettings(value, "COL=NAME=LOW:HIGH[,NAME=LOW:HIGH...]",
                         [](const std::string& text, FitParameterSetting& s) {
                             // Either side may be empty and then stays unset, e.g. ":5" gives only
                             // a high bound; a side that is not a number fails, and with both
                             // given LOW must be below HIGH, so "1:1" fails.
                             const std::size_t colon = text.find(':');
                             if (colon == std::string::npos) return false;
                             const std::string low = text.substr(0, colon);
                             const std::string high = text.substr(colon + 1);
                             s.low = parseNumber(low);
                             s.high = parseNumber(high);
                             if ((!low.empty() && !s.low) || (!high.empty() && !s.high)) return false;
                             return !(s.low && s.high && !(*s.low < *s.high));
                         });
}

void mergeFitParameters(UserFitModel& model, const std::vector<FitParameterSetting>& given, bool bounds) {
    for (const FitParameterSetting& g : given) {
        FitParameterSetting* kept = nullptr;
        for (FitParameterSetting& p : model.parameters)
            if (p.name == g.name) kept = &p;
        if (kept == nullptr) {
            // A new name is added from g's name and 1, the rest value-initialised, before the
            // given values are copied in.
            model.parameters.push_back(FitParameterSetting{g.name, 1, {}, {}});
            kept = &model.parameters.back();
        }
        // Bounds replace both low and high, so an unset side clears a bound the model had;
        // otherwise only the start changes.
        if (bounds) {
            kept->low = g.low;
            kept->high = g.high;
        } else {
            kept->start = g.start;
        }
    }
}

}  // namespace kelvaro
