// The formula engine: the values of the grammar's functions and operators,
// faults with their place and token, and the user's constants.
#include "formula/formula_engine.h"

#include "formula/formula_grammar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace kelvaro {
namespace {

// expected is computed when the test runs, so the value comes from the same C library the engine
// uses and can be compared exactly.
struct ValueCase {
    const char* name;
    const char* formula;
    double x;
    std::function<double(double)> expected;  // at run time, as the C library gives it; NaN: not finite
};

class FormulaValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FormulaValues, EvaluateAsTheLibraryFunctions) {
    const ValueCase& c = GetParam();
    // The user constant a = 2.5 is only used by user_constant: 2.5 * 2 = 5.
    FormulaEngine engine({{"a", 2.5}});
    // compile returns a fault, or nothing on success.
    ASSERT_FALSE(engine.compile(c.formula).has_value()) << c.formula;
    const double value = engine.valueAt(c.x);
    const double expected = c.expected(c.x);
    // A NaN expectation only asks for a NaN; any other value must match bit for bit.
    if (std::isnan(expected)) EXPECT_TRUE(std::isnan(value)) << value;
    else EXPECT_EQ(value, expected);
}

double notFinite(double) { return std::nan(""); }

// ^ binds tighter than unary minus and groups from the right: -3^2 = -9, and 2^3^2 = 2^9 = 512.
// min(5, 4, -1) + max(1, 5, 3) = -1 + 5 = 4. In "2e3 * e", 2e3 is the literal 2000 and e is the
// constant. Division by zero, log or root of a negative and overflow all give NaN, and min and max
// pass NaN on.
INSTANTIATE_TEST_SUITE_P(
    Grammar, FormulaValues,
    ::testing::Values(ValueCase{"sin", "sin(x)", 0.7, [](double x) { return std::sin(x); }},
                      ValueCase{"atanh", "atanh(x)", 0.3, [](double x) { return std::atanh(x); }},
                      ValueCase{"ln", "ln(x)", 7.0, [](double x) { return std::log(x); }},
                      ValueCase{"log10", "log10(x)", 1000.0, [](double) { return 3.0; }},
                      ValueCase{"pow_is_caret", "pow(x, 0.5) - x^0.5", 3.0, [](double) { return 0.0; }},
                      ValueCase{"cube_is_pow", "x^3", 1.1, [](double x) { return std::pow(x, 3.0); }},
                      ValueCase{"caret_over_unary_minus", "-x^2", 3.0, [](double) { return -9.0; }},
                      ValueCase{"caret_from_the_right", "2^3^x", 2.0, [](double) { return 512.0; }},
                      ValueCase{"min_max_many", "min(x, 4, -1) + max(1, x, 3)", 5.0, [](double) { return 4.0; }},
                      ValueCase{"pi_and_e", "pi + e", 0.0,
                                [](double) { return 3.14159265358979323846 + 2.71828182845904523536; }},
                      ValueCase{"user_constant", "a * x", 2.0, [](double) { return 5.0; }},
                      ValueCase{"exponent_literal", "2e3 * e", 1.0, [](double x) { return 2000.0 * std::exp(x); }},
                      ValueCase{"division_by_zero_is_null", "1/x", 0.0, notFinite},
                      ValueCase{"ln_of_negative_is_null", "ln(x)", -1.0, notFinite},
                      ValueCase{"overflow_is_null", "exp(x)", 1000.0, notFinite},
                      ValueCase{"min_of_a_null_is_null", "min(ln(-x), 3)", 1.0, notFinite},
                      ValueCase{"max_of_a_null_is_null", "max(3, sqrt(-x))", 1.0, notFinite},
                      ValueCase{"sqrt_of_negative_is_null", "sqrt(x)", -4.0, notFinite}),
    [](const auto& info) { return std::string(info.param.name); });

// position counts characters from 1. A fault at the end is placed one past the last character with
// an empty token: "sin(x)+" has 7 characters, so the fault is at 8.
struct FaultCase {
    const char* name;
    const char* formula;
    std::size_t position;
    const char* token;
    const char* message;
};

class FormulaFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FormulaFaults, NameTheirPlaceAndToken) {
    const FaultCase& c = GetParam();
    FormulaEngine engine;
    const std::optional<FormulaFault> fault = engine.compile(c.formula);
    ASSERT_TRUE(fault.has_value()) << c.formula;
    EXPECT_EQ(fault->position, c.position);
    EXPECT_EQ(fault->token, c.token);
    EXPECT_EQ(describeFault(*fault), c.message);
}

// "（" counts as one character even though it is several bytes, and the invalid bytes after "x+"
// are shown as U+FFFD at character 3. In "pow(x)" the fault sits at the closing parenthesis,
// character 6, and names the function.
INSTANTIATE_TEST_SUITE_P(
    Grammar, FormulaFaults,
    ::testing::Values(
        FaultCase{"missing_operator", "2*x x", 5, "x", "5文字目「x」: ここに変数は置けません(演算子がありません)。"},
        FaultCase{"unknown_variable", "2*x y", 5, "y", "5文字目「y」: 使えない名前か数値です。"},
        FaultCase{"unknown_name", "x + foo(x)", 5, "foo", "5文字目「foo」: 使えない名前か数値です。"},
        FaultCase{"log_is_not_a_name", "log(x)", 1, "log", "1文字目「log」: 使えない名前か数値です。"},
        FaultCase{"library_functions_removed", "x + rint(x)", 5, "rint", "5文字目「rint」: 使えない名前か数値です。"},
        FaultCase{"library_sum_removed", "sum(x, 1)", 1, "sum", "1文字目「sum」: 使えない名前か数値です。"},
        FaultCase{"library_constants_removed", "2*_pi", 3, "_pi", "3文字目「_pi」: 使えない名前か数値です。"},
        FaultCase{"ends_too_soon", "sin(x)+", 8, "", "式の終わり: 式が途中で終わっています。"},
        FaultCase{"comparison_refused", "x<2", 2, "<", "2文字目「<」: この文字は使えません。"},
        FaultCase{"wide_character_counted_once", "（x)", 1, "（", "1文字目「（」: この文字は使えません。"},
        FaultCase{"bytes_that_are_no_utf8_shown_as_replacements", "x+\xC0\xAF", 3, "\uFFFD",
                  "3文字目「\uFFFD」: この文字は使えません。"},
        FaultCase{"two_results_refused", "sin(x), cos(x)", 7, ",", "7文字目「,」: ここに「,」は置けません。"},
        FaultCase{"empty", "  ", 3, "", "式の終わり: 式がありません。"},
        FaultCase{"pow_needs_two", "pow(x)", 6, "pow", "6文字目「pow」: 関数の引数が足りません。"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every function in the table must compile: one-argument functions as name(x), all others as
// name(x, 0.5).
TEST(FormulaGrammar, EveryListedFunctionParses) {
    FormulaEngine engine;
    for (const FormulaFunction& function : kFormulaFunctions) {
        std::string call = std::string(function.name) + (function.arguments == 1 ? "(x)" : "(x, 0.5)");
        EXPECT_FALSE(engine.compile(call).has_value()) << call;
    }
}

// faultLine is 1-based over lines, with blank lines counted. On a fault only the message is
// checked.
struct ConstantsCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<FormulaConstant> constants;  // when no fault
    std::size_t faultLine;                   // 0: none
    const char* message;
};

class FormulaConstants : public ::testing::TestWithParam<ConstantsCase> {};

TEST_P(FormulaConstants, AreDefinedInOrder) {
    const ConstantsCase& c = GetParam();
    const ConstantsResult result = defineConstants(c.lines);
    EXPECT_EQ(result.faultLine, c.faultLine);
    // After a fault the constants are not compared, so the table gives none.
    if (c.faultLine != 0) {
        ASSERT_TRUE(result.fault.has_value());
        EXPECT_EQ(describeFault(*result.fault), c.message);
        return;
    }
    ASSERT_EQ(result.constants.size(), c.constants.size());
    for (std::size_t i = 0; i < c.constants.size(); ++i) {
        EXPECT_EQ(result.constants[i].name, c.constants[i].name);
        EXPECT_EQ(result.constants[i].value, c.constants[i].value);
    }
}

// Blank lines are skipped, and later lines can use earlier constants and pi: k_2 = 2 * 2.5 * pi.
// Fault positions count within the line, so the x of "b = x + 1" is at 5.
INSTANTIATE_TEST_SUITE_P(
    Lines, FormulaConstants,
    ::testing::Values(
        ConstantsCase{"numbers_and_formulas",
                      {"a = 2.5", "", " k_2=2*a*pi"},
                      {{"a", 2.5}, {"k_2", 2 * 2.5 * 3.14159265358979323846}},
                      0,
                      ""},
        ConstantsCase{"no_equals", {"a 2.5"}, {}, 1, "式の終わり: 「名前 = 値」と書いてください。"},
        ConstantsCase{"reserved_name",
                      {"a = 1", "sin = 2"},
                      {},
                      2,
                      "1文字目「sin」: この名前は関数か決まった定数に使われています。"},
        ConstantsCase{"twice", {"a = 1", "a = 2"}, {}, 2, "1文字目「a」: 同じ名前の定数がすでにあります。"},
        ConstantsCase{"bad_name", {"2a = 1"}, {}, 1, "1文字目「2a」: 定数の名前は英字で始まる英数字と「_」です。"},
        ConstantsCase{"x_is_no_constant", {"b = x + 1"}, {}, 1, "5文字目「x」: 使えない名前か数値です。"},
        ConstantsCase{"fault_placed_in_the_line", {"b = 2 *"}, {}, 1, "式の終わり: 式が途中で終わっています。"},
        ConstantsCase{"not_finite", {"b = 1/0"}, {}, 1, "5文字目「1/0」: 値が有限の数になりません。"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvaro
