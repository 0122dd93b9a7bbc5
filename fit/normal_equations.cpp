// Gauss-Jordan elimination with equilibration and complete pivoting.
#include "fit/normal_equations.h"

#include <cfloat>
#include <algorithm>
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

using Entries = double[kMaxNormalOrder + 1][kMaxNormalOrder + 2];

bool allFinite(const Entries& a, int n) {
    for (int r = 1; r <= n; ++r)
        for (int k = 1; k <= n + 1; ++k)
            if (!std::isfinite(a[r][k])) return false;
    return true;
}

// Rows: the largest magnitude is carried down from the rows above, never restarted. False on an
// all-zero start.
bool equilibrateRows(Entries& a, int n) {
    double m = 0;
    for (int r = 1; r <= n; ++r) {
        for (int k = 1; k <= n + 1; ++k) m = std::max(m, std::fabs(a[r][k]));
        if (m == 0) return false;
        for (int k = 1; k <= n + 1; ++k) a[r][k] /= m;
    }
    return true;
}

// Coefficient columns; the right-hand side keeps its row scaling only. False on an all-zero
// column.
bool equilibrateColumns(Entries& a, int n, double (&scale)[kMaxNormalOrder + 1]) {
    for (int k = 1; k <= n; ++k) {
        for (int r = 1; r <= n; ++r) scale[k] = std::max(scale[k], std::fabs(a[r][k]));
        if (scale[k] == 0) return false;
        for (int r = 1; r <= n; ++r) a[r][k] /= scale[k];
    }
    return true;
}

struct Pivot {
    double magnitude;
    int row;
    int column;
};

// The largest entry of the rows and columns j..n; the diagonal one wins a tie.
Pivot largestPivot(const Entries& a, int n, int j) {
    Pivot pivot{std::fabs(a[j][j]), j, j};
    for (int k = j; k <= n; ++k) {
        for (int r = j; r <= n; ++r) {
            if (std::fabs(a[r][k]) > pivot.magnitude) pivot = Pivot{std::fabs(a[r][k]), r, k};
        }
    }
    return pivot;
}

// Divides row j by its pivot and clears column j from every other row. False when a value
// leaves the double range.
bool eliminateColumn(Entries& a, int n, int j) {
    const int rhs = n + 1;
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
    return true;
}

// Row r solved the coefficient that the column swaps moved to position[r]; column n is the
// scratch column for putting each value back in its own row. Then the column scaling comes off.
bool storeSolution(Entries& a, int n, const int (&position)[kMaxNormalOrder + 1],
                   const double (&scale)[kMaxNormalOrder + 1]) {
    const int rhs = n + 1;
    for (int r = 1; r <= n; ++r) a[position[r]][n] = a[r][rhs];
    for (int r = 1; r <= n; ++r) a[r][rhs] = a[r][n];
    for (int k = 1; k <= n; ++k) {
        a[k][rhs] /= scale[k];
        if (!std::isfinite(a[k][rhs])) return false;
    }
    return true;
}

}  // namespace

bool solveNormalEquations(NormalMatrix& matrix, std::int16_t n, std::int16_t& singular) {
    if (n < 1 || n > kMaxNormalOrder) return false;
    auto& a = matrix.entry;
    const int rhs = n + 1;
    if (!allFinite(a, n) || !equilibrateRows(a, n)) return false;
    double scale[kMaxNormalOrder + 1] = {};
    if (!equilibrateColumns(a, n, scale)) return false;

    int position[kMaxNormalOrder + 1];
    for (int k = 0; k <= n; ++k) position[k] = k;

    for (int j = 1; j <= n; ++j) {
        const Pivot pivot = largestPivot(a, n, j);
        float pSingle = 0;
        if (!toSingle(pivot.magnitude, pSingle)) return false;
        if (pSingle <= 1.0E-5f) {
            singular = -1;
            return true;
        }
        for (int r = 1; r <= n; ++r) std::swap(a[r][j], a[r][pivot.column]);
        std::swap(position[j], position[pivot.column]);
        for (int k = j; k <= rhs; ++k) std::swap(a[j][k], a[pivot.row][k]);
        if (!eliminateColumn(a, n, j)) return false;
    }
    return storeSolution(a, n, position, scale);
}

}  // namespace kelvaro
