// What the pass reads of the property sheet, as types: which axis, the tick modes and the axis
// limits, with how a row's text reads as one of them. The sheet keeps showing the texts.
#pragma once

#include <array>
#include <string_view>

namespace kelvaro {

// The three axes, indexing every per-axis array of the settings and of a pass's result.
enum AxisId : int { kAxisX = 0, kAxisY1 = 1, kAxisY2 = 2 };
constexpr int kAxisCount = 3;

// Ticks and grid lines of rows 13 and 14, in the order of their list; the values are the list
// indices.
enum class TickMode : int {
    Hidden = 0,
    ShortBoth = 1,
    ShortX = 2,
    ShortY = 3,
    GridBoth = 4,
    GridX = 5,
    GridY = 6,
};
constexpr int kTickModeCount = 7;

// The captions of the tick mode list, indexed by TickMode.
inline constexpr std::array<std::string_view, kTickModeCount> kTickModeItems = {
    "非表示",           "小さく表示(両軸)", "小さく表示(X軸)", "小さく表示(Y軸)",
    "ｸﾞﾘｯﾄﾞ表示(両軸)", "ｸﾞﾘｯﾄﾞ表示(X軸)",  "ｸﾞﾘｯﾄﾞ表示(Y軸)",
};

inline std::string_view tickModeCaption(TickMode mode) { return kTickModeItems[static_cast<std::size_t>(mode)]; }

// The mode whose caption is `text`; any other text shows no ticks.
TickMode readTickMode(std::string_view text);

// One end of an axis: automatic (taken from the data) or the value typed. The value is 0 when
// automatic, so that equal limits compare equal field by field.
struct AxisLimit {
    bool automatic = false;
    double value = 0.0;

    static AxisLimit fromData() { return AxisLimit{true, 0.0}; }
    static AxisLimit typed(double value) { return AxisLimit{false, value}; }
};

inline bool operator==(const AxisLimit& a, const AxisLimit& b) {
    return a.automatic == b.automatic && a.value == b.value;
}
inline bool operator!=(const AxisLimit& a, const AxisLimit& b) { return !(a == b); }

// The two limit rows of one axis (7 and 8 for X, 9 and 10 for Y1, 11 and 12 for Y2).
struct AxisLimits {
    AxisLimit min;
    AxisLimit max;
};

inline bool operator==(const AxisLimits& a, const AxisLimits& b) { return a.min == b.min && a.max == b.max; }
inline bool operator!=(const AxisLimits& a, const AxisLimits& b) { return !(a == b); }

// A limit row's text: "Auto" in any case is automatic, any other text the value of its numeric
// prefix ("abc" 0, "1,000" 1, "1e400" infinity; the pass refuses a limit that is not finite).
AxisLimit readAxisLimit(std::string_view text);

}  // namespace kelvaro
