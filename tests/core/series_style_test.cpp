// The series kinds are the stored codes: each enum value is the index of its list item.
#include <gtest/gtest.h>

#include "settings/style_table.h"

namespace kelvaro {
namespace {

// One table row: a GoogleTest row name, the style column it belongs to, the enum value as stored,
// and the list text expected for it.
struct KindCase {
    const char* name;
    int column;
    std::int16_t value;  // the enum value
    std::string_view item;
};

class SeriesStyleTest : public ::testing::TestWithParam<KindCase> {};

// Three views must agree for each row: the cell text shown for the value, the list item at that
// index, and the value that recordValueForItem gives back.
TEST_P(SeriesStyleTest, EnumValueIsTheItemAndItsCode) {
    const KindCase& c = GetParam();
    EXPECT_EQ(styleCellText(c.column, c.value), c.item);
    const std::vector<std::string_view> items = styleListItems(c.column);
    EXPECT_EQ(recordValueForItem(c.column, c.value), c.value);
    // at() throws on an out-of-range index, so an enum value past the end of the list fails the
    // test instead of reading past the vector.
    EXPECT_EQ(items.at(static_cast<std::size_t>(c.value)), c.item);
}

// Converts any of the four kind enums to the stored int16_t, so one parameter type can hold axis,
// mark, line-style and pattern rows alike.
template <typename Kind>
KindCase row(const char* name, int column, Kind kind, std::string_view item) {
    return {name, column, static_cast<std::int16_t>(kind), item};
}

// Each row is named from its own name field. GoogleTest needs these names unique within the suite
// and made only of letters, digits and '_'.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SeriesStyleTest,
    ::testing::Values(row("AxisX", kStyleColAxis, SeriesAxis::X, "Ｘ軸"),
                      row("AxisY1", kStyleColAxis, SeriesAxis::Y1, "Ｙ１軸"),
                      row("AxisY2", kStyleColAxis, SeriesAxis::Y2, "Ｙ２軸"),
                      row("NoMarker", kStyleColMark, MarkerKind::None, "なし"),
                      row("Circle", kStyleColMark, MarkerKind::Circle, "〇 円"),
                      row("Square", kStyleColMark, MarkerKind::Square, "□ 四角"),
                      row("Triangle", kStyleColMark, MarkerKind::Triangle, "△ 三角"),
                      row("InvertedTriangle", kStyleColMark, MarkerKind::InvertedTriangle, "▽ 逆三角"),
                      row("Diamond", kStyleColMark, MarkerKind::Diamond, "◇ 菱形"),
                      row("FilledCircle", kStyleColMark, MarkerKind::FilledCircle, "● 円２"),
                      row("FilledSquare", kStyleColMark, MarkerKind::FilledSquare, "■ 四角２"),
                      row("NoLine", kStyleColStyle, LineStyle::None, "なし"),
                      row("Polyline", kStyleColStyle, LineStyle::Polyline, "折れ線"),
                      row("Spline", kStyleColStyle, LineStyle::Spline, "ｽﾌﾟﾗｲﾝ近似"),
                      row("LinearFit", kStyleColStyle, LineStyle::LinearFit, "１次関数近似"),
                      row("QuadraticFit", kStyleColStyle, LineStyle::QuadraticFit, "２次関数近似"),
                      row("CubicFit", kStyleColStyle, LineStyle::CubicFit, "３次関数近似"),
                      row("ExponentialFit", kStyleColStyle, LineStyle::ExponentialFit, "指数関数近似"),
                      row("LogarithmicFit", kStyleColStyle, LineStyle::LogarithmicFit, "対数関数近似"),
                      row("Solid", kStyleColPattern, LinePattern::Solid, "実線"),
                      row("Dash", kStyleColPattern, LinePattern::Dash, "鎖線"),
                      row("Dot", kStyleColPattern, LinePattern::Dot, "点線"),
                      row("DashDot", kStyleColPattern, LinePattern::DashDot, "一点破線"),
                      row("DashDotDot", kStyleColPattern, LinePattern::DashDotDot, "二点破線")),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvaro
