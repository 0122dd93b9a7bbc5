// Conversion of a data point to axis space.
#include "fit/axis_space.h"

#include <cmath>

namespace kelvaro {

bool toAxisSpace(double& x, double& y, bool xLog, bool yLog) {
    bool rejected = !std::isfinite(x);
    if (xLog) {
        if (x > 0) x = std::log10(x);
        else rejected = true;
    }
    if (!std::isfinite(y)) return true;
    if (yLog) {
        if (y > 0) y = std::log10(y);
        else return true;
    }
    return rejected;
}

}  // namespace kelvaro
