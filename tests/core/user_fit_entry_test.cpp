// The formula fit's dialog input: the parameter rows that follow the formula, and the reading of
// the typed texts into the series' model with the message of what is wrong.
#include "fit/user_fit_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvaro {
namespace {

// The formula and the parameter rows as typed, and the start of the expected message. An empty
// problem means a model must be read.
struct EntryCase {
    const char* name;
    std::string formula;
    std::vector<FitParameterEntry> rows;
    std::string problem;  // empty: read
};

class UserFitEntryTable : public ::testing::TestWithParam<EntryCase> {};

TEST_P(UserFitEntryTable, ReadsTheModelOrSaysWhatIsWrong) {
    const EntryCase& c = GetParam();
    const UserFitEntry entry = readUserFitEntry(c.formula, c.rows);
    // rfind(prefix, 0) == 0 checks that the message starts with the expected text, so a message
    // may carry more after it. An empty expected text matches any message.
    EXPECT_EQ(entry.problem.rfind(c.problem, 0), 0u) << entry.problem;
    // A model must exist exactly when no problem is expected.
    EXPECT_EQ(entry.model.has_value(), c.problem.empty());
}

// A formula whose parameters have no rows still reads. An empty start, a start with a group comma
// and "1e999" are all refused as non-numbers. An empty bound means no bound. A low equal to the
// high is refused, so low must be strictly below high. A start of 5 outside [0, 2] is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserFitEntryTable,
    ::testing::Values(
        EntryCase{"Read", "a*exp(-b*x)", {{"a", "2", "", "10"}, {"b", " 0.5 ", "0", ""}}, ""},
        EntryCase{"MissingRowsStartAtOne", "a*x+b", {}, ""}, EntryCase{"Empty", "  ", {}, "式を入力してください。"},
        EntryCase{"DoesNotParse", "a*(x", {}, "式が正しくありません。"},
        EntryCase{"UnknownFunction", "foo(x)*a", {}, "式が正しくありません。"},
        EntryCase{"NoParameter", "2*x+1", {}, "式に x 以外の名前（パラメーター）がありません。"},
        EntryCase{"StartNoNumber", "a*x", {{"a", "abc", "", ""}}, "a の初期値が数値ではありません。"},
        EntryCase{"StartEmpty", "a*x", {{"a", "", "", ""}}, "a の初期値が数値ではありません。"},
        EntryCase{"StartWithGroupComma", "a*x", {{"a", "1,5", "", ""}}, "a の初期値が数値ではありません。"},
        EntryCase{"LowNoNumber", "a*x", {{"a", "1", "x", ""}}, "a の下限が数値ではありません。"},
        EntryCase{"HighNoNumber", "a*x", {{"a", "1", "", "1e999"}}, "a の上限が数値ではありません。"},
        EntryCase{"LowNotBelowHigh", "a*x", {{"a", "1", "2", "2"}}, "a の下限が上限以上です。"},
        EntryCase{"StartOutside", "a*x", {{"a", "5", "0", "2"}}, "a の初期値が下限と上限の間にありません。"}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// The rows come as b then a, and c has none. The parameters still come out as a, b, c, matched to
// rows by name, and c starts at 1.
TEST(UserFitEntry, ReadsValuesAndBounds) {
    const UserFitEntry entry = readUserFitEntry("a*exp(-b*x)+c", {{"b", "0.25", "0", ""}, {"a", "-3e2", "", "7"}});
    ASSERT_TRUE(entry.model);
    EXPECT_EQ(entry.model->formula, "a*exp(-b*x)+c");
    ASSERT_EQ(entry.model->parameters.size(), 3u);
    const FitParameterSetting& a = entry.model->parameters[0];
    EXPECT_EQ(a.name, "a");
    // "-3e2" reads as -300. An empty low leaves the optional empty; it does not become zero.
    EXPECT_EQ(a.start, -300);
    EXPECT_FALSE(a.low);
    EXPECT_EQ(a.high, 7);
    EXPECT_EQ(entry.model->parameters[1].low, 0);
    EXPECT_FALSE(entry.model->parameters[1].high);
    EXPECT_EQ(entry.model->parameters[2].name, "c");
    EXPECT_EQ(entry.model->parameters[2].start, 1);
}

// Rows are built for every name in the new formula. A typed row wins, then the kept model's
// values, otherwise a start of "1" with empty bounds. Kept numbers come back as short texts, such
// as "2.5", "0" and "4".
TEST(UserFitEntry, RowsFollowTheFormulaKeepingWhatWasTyped) {
    const UserFitModel kept{"a*x", {{"a", 2.5, 0.0, std::nullopt}, {"k", 4, std::nullopt, std::nullopt}}};
    FitParameterRows shown = fitParameterRows("a*x + k", {}, kept);
    EXPECT_TRUE(shown.problem.empty());
    ASSERT_EQ(shown.rows.size(), 2u);
    EXPECT_EQ(shown.rows[0].name, "a");
    EXPECT_EQ(shown.rows[0].start, "2.5");
    EXPECT_EQ(shown.rows[0].low, "0");
    EXPECT_EQ(shown.rows[0].high, "");
    EXPECT_EQ(shown.rows[1].start, "4");

    // What was typed wins over the kept model; a new name starts at 1.
    shown = fitParameterRows("a*x + k + m", {{"a", "9", "", "12"}}, kept);
    // a, k and m give three rows. a takes the typed start and high, k keeps its value from the
    // model, and the new m gets "1".
    ASSERT_EQ(shown.rows.size(), 3u);
    EXPECT_EQ(shown.rows[0].start, "9");
    EXPECT_EQ(shown.rows[0].high, "12");
    EXPECT_EQ(shown.rows[2].name, "m");
    EXPECT_EQ(shown.rows[2].start, "1");

    // A formula that does not parse gives no rows, and its message starts as readUserFitEntry's
    // does.
    shown = fitParameterRows("a*(x", {}, kept);
    EXPECT_TRUE(shown.rows.empty());
    EXPECT_EQ(shown.problem.rfind("式が正しくありません。", 0), 0u);
}

// The dialog opens on a blank formula: it asks for one as OK does, rather than calling it wrong.
TEST(UserFitEntry, BlankFormulaAsksForOne) {
    // Empty, blank and tab-only formulas all give no rows and exactly the message readUserFitEntry
    // gives for the same text.
    for (const char* blank : {"", "  ", "\t"}) {
        const FitParameterRows shown = fitParameterRows(blank, {}, UserFitModel{});
        EXPECT_TRUE(shown.rows.empty()) << '"' << blank << '"';
        EXPECT_EQ(shown.problem, "式を入力してください。") << '"' << blank << '"';
        EXPECT_EQ(shown.problem, readUserFitEntry(blank, {}).problem) << '"' << blank << '"';
    }
}

}  // namespace
}  // namespace kelvaro
