// The iris petal lengths and widths of tests/data/iris_petals.csv, the fits' reference data.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "fit/series_fit.h"

namespace kelvaro {

inline std::vector<FitPoint> irisPetals() {
    std::ifstream in(std::string(KELVARO_TEST_DATA) + "/iris_petals.csv");
    std::vector<FitPoint> points;
    FitPoint p;
    char comma = 0;
    while (in >> p.x >> comma >> p.y) points.push_back(p);
    return points;
}

}  // namespace kelvaro
