// The converter's history: order, limits, what the settings file cannot hold,
// and the round trip through a file in its own section.
#include "config/formula_history.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kelvaro {
namespace {

struct RememberCase {
    const char* name;
    std::vector<std::string> history;
    std::vector<std::string> used;
    std::vector<std::string> expected;
};

class FormulaHistoryRemember : public ::testing::TestWithParam<RememberCase> {};

// Each case hands rememberTexts the stored history and the texts just used. The result must list
// the used texts first, in the order given, followed by the older entries that were not used
// again.
TEST_P(FormulaHistoryRemember, KeepsTheNewestFirst) {
    const RememberCase& c = GetParam();
    EXPECT_EQ(rememberTexts(c.history, c.used), c.expected);
}

// Builds prefix0, prefix1, and so on. For example, numbered("x*", 3) gives {"x*0", "x*1", "x*2"}.
std::vector<std::string> numbered(const char* prefix, int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(prefix + std::to_string(i));
    return texts;
}

std::string repeated(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

// Gives the expected list after "new" is remembered on top of twenty stored entries: "new"
// followed by x*0..x*18. The oldest entry, x*19, drops out because the list holds twenty at most.
std::vector<std::string> newestOfMany() {
    std::vector<std::string> expected = {"new"};
    const std::vector<std::string> old = numbered("x*", 19);
    expected.insert(expected.end(), old.begin(), old.end());
    return expected;
}

// The length cases stop where the settings file stops. A 128-character text is left out and a
// 127-character one is kept. Sixty-four "あ" are refused like 128 single characters, and
// sixty-three are kept like 127, so each wide character counts as two.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormulaHistoryRemember,
    ::testing::Values(
        RememberCase{"used_in_front", {"cos(x)"}, {"sin(x)", "x^2"}, {"sin(x)", "x^2", "cos(x)"}},
        RememberCase{"used_again_moves_up", {"a", "b", "c"}, {"c"}, {"c", "a", "b"}},
        RememberCase{"blanks_trimmed_and_left_out", {}, {"  x ", "", " \t"}, {"x"}},
        RememberCase{"twenty_at_most", numbered("x*", 20), {"new"}, newestOfMany()},
        RememberCase{
            "too_long_for_the_file", {}, {std::string(128, 'x'), std::string(127, 'x')}, {std::string(127, 'x')}},
        RememberCase{
            "wide_characters_count_twice", {}, {repeated("あ", 64), repeated("あ", 63)}, {repeated("あ", 63)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings file already holds another section written with CRLF line ends. Writing the history
// must leave that section readable. The second write, with fewer entries, must replace the first
// one's lists rather than add to them.
TEST(FormulaHistoryFile, RoundTripInItsOwnSection) {
    ScratchFolder folder;
    const std::string path = folder.file("kelvaro.ini");
    {
        // Binary mode keeps the "\r\n" exactly as written, so the reader sees CRLF lines.
        std::ofstream ini(path, std::ios::binary);
        ini << "[File]\r\nOpenDir=/data/\r\n";
    }
    const SettingsFile file(path);
    const FormulaHistory history{{"sin(x)", "a*exp(-x/b)"}, {"a = 2.5", "b = 3"}};
    ASSERT_TRUE(writeFormulaHistory(file, history));
    const FormulaHistory read = readFormulaHistory(file);
    EXPECT_EQ(read.formulas, history.formulas);
    EXPECT_EQ(read.constants, history.constants);
    // The OpenDir value in the [File] section must survive both the history write and the read.
    EXPECT_EQ(file.readSettingText("File", "OpenDir", ""), "/data/");

    // This has one formula and no constants. Reading it back must not show "a*exp(-x/b)" or the
    // constants left over from the earlier write.
    ASSERT_TRUE(writeFormulaHistory(file, FormulaHistory{{"x"}, {}}));
    EXPECT_EQ(readFormulaHistory(file).formulas, std::vector<std::string>{"x"});
    EXPECT_TRUE(readFormulaHistory(file).constants.empty());
}

}  // namespace
}  // namespace kelvaro
