// Reads a NIST Statistical Reference Dataset as typed into tests/data: '#' header lines, then
// one "y x" pair a line.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fit/series_fit.h"

namespace kelvaro::nisttest {

inline std::vector<FitPoint> readNistData(const std::string& name) {
    std::ifstream in(std::string(KELVARO_TEST_DATA) + "/" + name);
    std::vector<FitPoint> points;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        FitPoint p;
        if (fields >> p.y >> p.x) points.push_back(p);
    }
    return points;
}

}  // namespace kelvaro::nisttest
