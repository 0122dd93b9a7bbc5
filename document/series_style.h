// What a series record stores about how its column is drawn: the axis it belongs to, its marker,
// its line style and line pattern. Each value is the number the files and the list keep, and the
// index of its item in the style table's list.
#pragma once

#include <cstdint>

namespace kelvaro {

enum class SeriesAxis : std::int16_t { X = 0, Y1 = 1, Y2 = 2 };

enum class MarkerKind : std::int16_t {
    None = 0,
    Circle = 1,
    Square = 2,
    Triangle = 3,
    InvertedTriangle = 4,
    Diamond = 5,
    FilledCircle = 6,
    FilledSquare = 7,
};

// Polyline, or the points handed to the spline or a least-squares fit.
enum class LineStyle : std::int16_t {
    None = 0,
    Polyline = 1,
    Spline = 2,
    LinearFit = 3,
    QuadraticFit = 4,
    CubicFit = 5,
    ExponentialFit = 6,
    LogarithmicFit = 7,
    FormulaFit = 8,  // the series' own formula (SeriesRecord::userFit)
};

// A style drawn as a curve worked out from all the series' points.
inline bool isCurveStyle(LineStyle style) { return style >= LineStyle::Spline && style <= LineStyle::FormulaFit; }

enum class LinePattern : std::int16_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

}  // namespace kelvaro
