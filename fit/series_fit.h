// What the spline and the least-squares fits make of a series' points: the curve in axis space,
// the function text, or the failure. Drawing the curve is the renderer's business.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/series_style.h"
#include "document/user_fit_model.h"
#include "fit/fit_statistics.h"

namespace kelvaro {

struct FitPoint {
    double x = 0;
    double y = 0;
};

// The title of every fit's failure message.
inline constexpr const char* kFitErrorTitle = "近似エラー";

struct FitCurve {
    // Axis space. The first point starts the line, each further point continues it.
    std::vector<FitPoint> path;
    // False when the fit failed; `path` then holds what was worked out before the failure, which
    // is drawn all the same.
    bool complete = false;
    std::string text;  // the fitted function with its X range; empty for the spline
    // The message of this fit's failure (title kFitErrorTitle), also when its curve cannot be drawn.
    std::string failureText;
    // How good the fit is, for a fit whose coefficients were found (none for the spline).
    std::optional<FitStatistics> statistics;
    // The 95 % confidence band's lower and upper lines in axis space, when asked for and the fit
    // knows its covariance; each is one line like `path`.
    std::vector<FitPoint> bandLower;
    std::vector<FitPoint> bandUpper;
};

// The curve of a curve style (the spline or a fit) through points[0..count - 1], raw data values
// in row order, on axes with the given logarithmic flags. Other styles give an empty, failed curve.
// The formula fit takes its model from `userFit` (none: an empty formula, which fails). With
// `withBand` a fit also samples its confidence band.
FitCurve fitSeriesCurve(LineStyle style, const FitPoint* points, int count, bool xLog, bool yLog,
                        const UserFitModel* userFit = nullptr, bool withBand = false);

}  // namespace kelvaro
