// Gauss-Jordan elimination with equilibration and complete pivoting.
#include "fit/normal_equations.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace kelvaro {

namespace {

// Largest magnitude that single precision can hold after rounding; a larger pivot would not
// convert.
bool toSingle(double value, float& out) {
    out = static_cast<float>(value);
    return std::isfinite(out);
}

}  // namespace

bool solveNormalEquations(NormalMatrix& matrix, std::int16_t n, std::int16_t& singular) {
    if (n < 1 || n > kMaxNormalOrder) return false;
    auto& a = matrix.entry;
    const int rhs = n + 1;

    for (int r = 1; r <= n; ++r)
        for (int k = 1; k <= rhs; ++k)
            if (!std::isfinite(a[r][k])) return false;

    // Rows: the largest magnitude is carried down from the rows above, never restarted.
    double m = 0;
    for (int r = 1; r <= n; ++r) {
        for (int k = 1; k <= rhs; ++k) m = std::max(m, std::fabs(a[r][k]));
        if (m == 0) return false;
        for (int k = 1; k <= rhs; ++k) a[r][k] /= m;
    }

    // Coefficient columns; the right-hand side keeps its row scaling only.
    double scale[kMaxNormalOrder + 1] = {};
    for (int k = 1; k <= n; ++k) {
        for (int r = 1; r <= n; ++r) scale[k] = std::max(scale[k], std::fabs(a[r][k]));
        if (scale[k] == 0) return false;
        for (int r = 1; r <= n; ++r) a[r][k] /= scale[k];
    }

    int position[kMaxNormalOrder + 1];
    for (int k = 0; k <= n; ++k) position[k] = k;

    for (int j = 1; j <= n; ++j) {
        double p = std::fabs(a[j][j]);
        int pivotRow = j;
        int pivotColumn = j;
        for (int k = j; k <= n; ++k) {
            for (int r = j; r <= n; ++r) {
                if (std::fabs(a[r][k]) > p) {
                    p = std::fabs(a[r][k]);
                    pivotRow = r;
                    pivotColumn = k;
                }
            }
        }
        float pSingle = 0;
        if (!toSingle(p, pSingle)) return false;
        if (pSingle <= 1.0E-5f) {
            singular = -1;
            return true;
        }

        for (int r = 1; r <= n; ++r) std::swap(a[r][j], a[r][pivotColumn]);
        std::swap(position[j], position[pivotColumn]);
        for (int k = j; k <= rhs; ++k) std::swap(a[j][k], a[pivotRow][k]);

        const double pivot = a[j][j];
        for (int k = j + 1; k <= rhs; ++k) a[j][k] /= pivot;
        for (int r = 1; r <= n; ++r) {
            if (r == j) continue;
            const double factor = a[r][j];
            for (int k = j + 1; k <= rhs; ++k) {
                a[r][k] -= factor * a[j][k];
                if (!std::isfinite(a[r][k])) return false;
            }
        }
        for (int k = j + 1; k <= rhs; ++k)
            if (!std::isfinite(a[j][k])) return false;
    }

    // Row r solved the coefficient that the column swaps moved to position[r]; column n is the
    // scratch column for putting each value back in its own row.
    for (int r = 1; r <= n; ++r) a[position[r]][n] = a[r][rhs];
    for (int r = 1; r <= n; ++r) a[r][rhs] = a[r][n];

    for (int k = 1; k <= n; ++k) {
        a[k][rhs] /= scale[k];
        if (!std::isfinite(a[k][rhs])) return false;
    }
    return true;
}

}  // namespace kelvaro
