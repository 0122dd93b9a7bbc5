// The engine over muparser: every default function and constant is cleared and
// exactly the grammar's names are defined, so the dialog's list is what parses.
#include "formula/formula_engine.h"

#include "document/text_encoding.h"
#include "formula/formula_grammar.h"

#include <muParser.h>

#include <cmath>
#include <algorithm>
#include <limits>

namespace kelvaro {

namespace {

// NaN is the one marker for a point without a value: valueAt returns it for thrown errors and
// non-finite results, and the table turns it into a Null cell.
constexpr double kNotFinite = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;
constexpr double kE = 2.71828182845904523536;

// A value that has none (NaN) makes the result have none too, as every other function does;
// fmin and fmax would pass over it.
double minOf(const double* values, int count) {
    // Once result is NaN it stays NaN, because no comparison with NaN is true: min(3, NaN, 1) goes
    // 3, NaN, NaN. values[0] is read before count is looked at, so at least one value is needed.
    double result = values[0];
    for (int i = 1; i < count; ++i) result = std::isnan(values[i]) || values[i] < result ? values[i] : result;
    return result;
}
double maxOf(const double* values, int count) {
    // The same as minOf with the comparison turned around: max(1, NaN, 5) goes 1, NaN, NaN.
    double result = values[0];
    for (int i = 1; i < count; ++i) result = std::isnan(values[i]) || values[i] > result ? values[i] : result;
    return result;
}
double powerOf(double base, double exponent) { return std::pow(base, exponent); }

using Unary = double (*)(double);
// The clears come first and user constants are defined only afterwards in the constructor, because
// ClearConst would drop them too; the clears leave muparser with none of its own functions,
// constants or postfix operators.
void defineFunctions(mu::Parser& parser) {
    parser.ClearFun();
    parser.ClearConst();
    parser.ClearPostfixOprt();
    // Captureless lambdas convert to plain function pointers of the Unary type that the
    // one-argument DefineFun takes; "ln" maps to std::log, the natural logarithm.
    const std::pair<const char*, Unary> unary[] = {
        {"sin", [](double v) { return std::sin(v); }},     {"cos", [](double v) { return std::cos(v); }},
        {"tan", [](double v) { return std::tan(v); }},     {"asin", [](double v) { return std::asin(v); }},
        {"acos", [](double v) { return std::acos(v); }},   {"atan", [](double v) { return std::atan(v); }},
        {"sinh", [](double v) { return std::sinh(v); }},   {"cosh", [](double v) { return std::cosh(v); }},
        {"tanh", [](double v) { return std::tanh(v); }},   {"asinh", [](double v) { return std::asinh(v); }},
        {"acosh", [](double v) { return std::acosh(v); }}, {"atanh", [](double v) { return std::atanh(v); }},
        {"exp", [](double v) { return std::exp(v); }},     {"ln", [](double v) { return std::log(v); }},
        {"log10", [](double v) { return std::log10(v); }}, {"sqrt", [](double v) { return std::sqrt(v); }},
        {"abs", [](double v) { return std::fabs(v); }},
    };
    for (const auto& [name, function] : unary) parser.DefineFun(name, function);
    parser.DefineFun("pow", powerOf);
    // min and max are defined in the (const double*, int) form, so they take a variable number of
    // arguments.
    parser.DefineFun("min", minOf);
    parser.DefineFun("max", maxOf);
    parser.DefineConst(std::string(kFormulaPi), kPi);
    parser.DefineConst(std::string(kFormulaE), kE);
}

// formulaParameterNames spots an unknown name by comparing a fault's reason with this function's
// text for ecUNASSIGNABLE_TOKEN, so that text must stay unlike every other reason here. Any code
// not listed gets the last, general message.
std::string reasonOf(mu::EErrorCodes code) {
    switch (code) {
    case mu::ecUNEXPECTED_OPERATOR: return "ここに演算子は置けません。";
    case mu::ecUNASSIGNABLE_TOKEN: return "使えない名前か数値です。";
    case mu::ecUNEXPECTED_EOF: return "式が途中で終わっています。";
    case mu::ecUNEXPECTED_ARG_SEP: return "ここに「,」は置けません。";
    case mu::ecUNEXPECTED_ARG: return "引数の書き方が違います。";
    case mu::ecUNEXPECTED_VAL: return "ここに数値は置けません(演算子がありません)。";
    case mu::ecUNEXPECTED_VAR: return "ここに変数は置けません(演算子がありません)。";
    case mu::ecUNEXPECTED_PARENS: return "ここに括弧は置けません。";
    case mu::ecMISSING_PARENS: return "括弧が閉じていません。";
    case mu::ecUNEXPECTED_FUN: return "ここに関数は置けません(演算子がありません)。";
    case mu::ecTOO_MANY_PARAMS: return "関数の引数が多すぎます。";
    case mu::ecTOO_FEW_PARAMS: return "関数の引数が足りません。";
    case mu::ecEMPTY_EXPRESSION: return "式がありません。";
    case mu::ecIDENTIFIER_TOO_LONG:
    case mu::ecEXPRESSION_TOO_LONG: return "式が長すぎます。";
    default: return "式を解釈できません。";
    }
}

// The first character outside the grammar's set, as a fault; a character of
// several bytes is shown whole and counted once.
std::optional<FormulaFault> strangeCharacter(std::string_view text) {
    // Counts code points, not bytes, so the position matches what the user sees: in "2×x" the
    // fault is at 2 with token "×". The c < 0x80 test must come before the cast to char, which
    // would otherwise turn a code point such as U+012B into '+'.
    std::size_t characters = 0;
    for (char32_t c : decodeUtf8(text)) {
        ++characters;
        if (c < 0x80 && isFormulaCharacter(static_cast<char>(c))) continue;
        return FormulaFault{characters, encodeUtf8(std::u32string_view(&c, 1)), "この文字は使えません。"};
    }
    return std::nullopt;
}

// The first "," outside every parenthesis: muparser would take "a, b" as two
// results.
std::optional<std::size_t> topLevelComma(std::string_view text) {
    // A stray ")" drives depth below zero, and then no later comma counts as top level. For "x, 2"
    // the result is index 1.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
        if (text[i] == ',' && depth == 0) return i;
    }
    return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
    // For "  ab " first is 2 and the last non-blank index is 3, so the result is "ab"; a text of
    // only blanks gives an empty view.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string describeFault(const FormulaFault& fault) {
    // An empty token means the fault lies past the end of the text, so the place is given as the
    // end of the formula instead of a position.
    std::string place = fault.token.empty() ? std::string("式の終わり")
                                            : std::to_string(fault.position) + "文字目「" + fault.token + "」";
    return place + ": " + fault.reason;
}

// x lives in this heap object, not in FormulaEngine itself, because muparser keeps its address
// from DefineVar; moving the engine moves only the pointer, so that address stays valid.
struct FormulaEngine::Parser {
    mu::Parser parser;
    double x = 0.0;
};

FormulaEngine::FormulaEngine(const std::vector<FormulaConstant>& constants) : parser_(std::make_unique<Parser>()) {
    defineFunctions(parser_->parser);
    // Must follow defineFunctions, whose ClearConst would wipe these constants.
    for (const FormulaConstant& constant : constants) parser_->parser.DefineConst(constant.name, constant.value);
}

FormulaEngine::~FormulaEngine() = default;
FormulaEngine::FormulaEngine(FormulaEngine&&) noexcept = default;
FormulaEngine& FormulaEngine::operator=(FormulaEngine&&) noexcept = default;

std::optional<FormulaFault> FormulaEngine::compile(std::string_view text, bool allowX) {
    return compileOver(text, allowX, {}, nullptr);
}

std::optional<FormulaFault> FormulaEngine::compileWithParameters(std::string_view text,
                                                                 const std::vector<std::string>& names,
                                                                 const double* values) {
    return compileOver(text, true, names, values);
}

std::optional<FormulaFault> FormulaEngine::compileOver(std::string_view text, bool allowX,
                                                       const std::vector<std::string>& names, const double* values) {
    // After this check the text is all ASCII, so muparser's byte positions equal character
    // positions.
    if (std::optional<FormulaFault> fault = strangeCharacter(text)) return fault;
    // Blank text is a fault one past the end with an empty token, which describeFault shows as the
    // end of the formula.
    if (trimmed(text).empty()) return FormulaFault{text.size() + 1, std::string(), "式がありません。"};
    mu::Parser& parser = parser_->parser;
    // Drops the variables of the previous compile, so a parameter name from an earlier round does
    // not stay defined; x is defined again only when allowX is set.
    parser.ClearVar();
    try {
        if (allowX) parser.DefineVar(std::string(kFormulaVariable), &parser_->x);
        // muparser reads a variable through a non-const pointer but never writes it.
        for (std::size_t i = 0; i < names.size(); ++i) parser.DefineVar(names[i], const_cast<double*>(values + i));
        parser.SetExpr(std::string(text));
        // The first evaluation finishes the parse: muparser reports some faults
        // only there.
        parser_->x = 1.0;
        parser.Eval();
    } catch (const mu::Parser::exception_type& error) {
        const std::size_t at = static_cast<std::size_t>(error.GetPos());
        // muparser may report a position at or past the end; there the token is emptied and the
        // position is clamped to one past the end.
        const std::string token = at >= text.size() ? std::string() : error.GetToken();
        return FormulaFault{std::min(at, text.size()) + 1, token, reasonOf(error.GetCode())};
    }
    // A top-level comma gives muparser several results; the fault points at the first such comma,
    // or at position 1 if none is found.
    if (parser.GetNumResults() != 1) {
        const std::size_t comma = topLevelComma(text).value_or(0);
        return FormulaFault{comma + 1, ",", "ここに「,」は置けません。"};
    }
    return std::nullopt;
}

double FormulaEngine::valueAt(double x) {
    // The compiled expression reads x through the address given in compileOver, so setting this
    // field is how the point reaches it.
    parser_->x = x;
    double value = kNotFinite;
    try {
        value = parser_->parser.Eval();
    } catch (const mu::Parser::exception_type&) {
        return kNotFinite;
    }
    // For example, 1/x at 0 yields infinity, which is returned as NaN.
    return std::isfinite(value) ? value : kNotFinite;
}

FormulaNames formulaParameterNames(std::string_view text, const std::vector<FormulaConstant>& constants) {
    // Each name the parser cannot place becomes a parameter, one at a time, until the text
    // compiles or fails for another reason, which is then its fault.
    FormulaNames result;
    // A fresh engine with the given constants, so their names parse and are never taken as
    // parameters.
    FormulaEngine engine(constants);
    std::vector<double> values;
    // Each added name is new and at least one character long, so text.size() + 1 rounds cover
    // every name plus the final compile.
    for (std::size_t round = 0; round <= text.size(); ++round) {
        // Reassigned each round because names has grown and compile's trial evaluation reads one
        // value per name; each value is 1.0.
        values.assign(result.names.size(), 1.0);
        std::optional<FormulaFault> fault = engine.compileWithParameters(text, result.names, values.data());
        if (!fault) break;
        // A name is taken only when muparser rejects it as an unassignable token and it is an
        // identifier that is neither x nor reserved. For example, "a*x+b" adds a, then b, then
        // compiles, giving {a, b}.
        const bool unknownName = fault->reason == reasonOf(mu::ecUNASSIGNABLE_TOKEN) && isIdentifier(fault->token) &&
                                 fault->token != kFormulaVariable && !isReservedFormulaName(fault->token);
        bool known = false;
        for (const std::string& name : result.names) known = known || name == fault->token;
        // A fault on a name already added would come back every round, so it ends the search like
        // any other fault, and no names are returned with it.
        if (!unknownName || known) {
            result.names.clear();
            result.fault = std::move(fault);
            return result;
        }
        result.names.push_back(fault->token);
    }
    std::sort(result.names.begin(), result.names.end());
    return result;
}

ConstantValue evaluateConstantText(std::string_view text, const std::vector<FormulaConstant>& constants) {
    FormulaEngine engine(constants);
    // With allowX false, x itself is an unknown name here.
    if (std::optional<FormulaFault> fault = engine.compile(text, false)) return ConstantValue{0.0, fault};
    // No x was defined, so the argument 0.0 is never read.
    const double value = engine.valueAt(0.0);
    // A non-finite value is a fault at position 1 whose token is the trimmed text.
    if (std::isnan(value))
        return ConstantValue{0.0, FormulaFault{1, std::string(trimmed(text)), "値が有限の数になりません。"}};
    return ConstantValue{value, std::nullopt};
}

ConstantsResult defineConstants(const std::vector<std::string>& lines) {
    ConstantsResult result;
    // index also counts blank lines, so faultLine is the line's place among all lines.
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        if (trimmed(line).empty()) continue;
        // The constants defined before the faulty line stay in the returned result.
        auto fail = [&](FormulaFault fault) {
            result.fault = std::move(fault);
            result.faultLine = index + 1;
            return result;
        };
        const std::size_t equals = line.find('=');
        // A line with no "=" is a fault one past its end, with an empty token.
        if (equals == std::string_view::npos)
            return fail(FormulaFault{line.size() + 1, std::string(), "「名前 = 値」と書いてください。"});
        const std::string name(trimmed(line.substr(0, equals)));
        // nameAt is the 1-based place of the first non-blank character of the line; when the name
        // is empty that character is "=", which then becomes the token.
        const std::size_t nameAt = line.find_first_not_of(" \t") + 1;
        if (!isIdentifier(name))
            return fail(FormulaFault{nameAt, name.empty() ? "=" : name, "定数の名前は英字で始まる英数字と「_」です。"});
        if (isReservedFormulaName(name))
            return fail(FormulaFault{nameAt, name, "この名前は関数か決まった定数に使われています。"});
        for (const FormulaConstant& before : result.constants) {
            if (before.name == name) return fail(FormulaFault{nameAt, name, "同じ名前の定数がすでにあります。"});
        }
        // A fresh engine over the constants so far lets each definition use those above it, but
        // not itself or later ones.
        FormulaEngine engine(result.constants);
        const std::string_view definition = line.substr(equals + 1);
        if (std::optional<FormulaFault> fault = engine.compile(definition, false)) {
            // Shifts the fault from the definition's own count to the whole line's count: in "ab =
            // 1+?" the "?" is character 4 of " 1+?", and 4 + 3 + 1 gives 8.
            fault->position += equals + 1;
            return fail(*fault);
        }
        const double value = engine.valueAt(0.0);
        // The fault points at the first non-blank character after "=".
        if (std::isnan(value))
            return fail(FormulaFault{line.find_first_not_of(" \t", equals + 1) + 1, std::string(trimmed(definition)),
                                     "値が有限の数になりません。"});
        result.constants.push_back(FormulaConstant{name, value});
    }
    return result;
}

}  // namespace kelvaro
