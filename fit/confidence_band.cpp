// The confidence band's half-width.
#include "fit/confidence_band.h"

namespace kelvaro {

double bandHalfWidth(const FitStatistics& stats, const std::vector<double>& gradient) {
    return studentQuantile(kBandQuantile, stats.dof) * fittedValueStdError(stats, gradient);
}

}  // namespace kelvaro
