// The wizard's digit filter.
#include "paper/numeric_text_filter.h"

#include <gtest/gtest.h>

#include "row_name.h"

namespace kelvaro {
namespace {

// One row of the table: the raw box text, whether decimal points are dropped as well, and the text
// the filter must leave.
struct FilterCase {
    const char* text;
    bool digitsOnly;
    const char* expected;
};

class NumericTextFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(NumericTextFilterTest, KeepsDigitsAndPoints) {
    EXPECT_EQ(filterNumericText(GetParam().text, GetParam().digitsOnly), GetParam().expected);
}

// Only ASCII digits survive, plus points unless digitsOnly is set. Signs, exponent letters, commas
// and spaces are dropped. "1..2." stays whole because the filter does not check that the result
// forms a number.
INSTANTIATE_TEST_SUITE_P(NumericTextFilter, NumericTextFilterTest,
                         ::testing::Values(FilterCase{"1a2.5", false, "12.5"},  // a margin box
                                           FilterCase{"1.5", true, "15"},       // a line count box
                                           FilterCase{"-1e+3,4 ", false, "134"}, FilterCase{"1..2.", false, "1..2."},
                                           FilterCase{"１２ミリ3", false, "3"},  // full-width digits dropped
                                           FilterCase{"", true, ""}, FilterCase{"abc", false, ""}),
                         [](const auto& row) {
                             // The suffix keeps apart rows whose texts would give the same name
                             // but whose digitsOnly differs.
                             return textRowName(row.param.text) + (row.param.digitsOnly ? "_digits_only" : "");
                         });

}  // namespace
}  // namespace kelvaro
