// The solver shared by every least-squares fit: Gauss-Jordan elimination of the normal equations
// with row and column equilibration and complete pivoting.
#pragma once

#include <cstdint>

namespace kelvaro {

constexpr int kMaxNormalOrder = 4;

// Augmented matrix numbered from 1, as the fits fill it: entry[r][k] for rows 1..N and columns
// 1..N + 1, the last column the right-hand side. Index 0 is unused.
struct NormalMatrix {
    double entry[kMaxNormalOrder + 1][kMaxNormalOrder + 2] = {};
};

// Solves the N x N system in place (N = 1..4). On return the right-hand side column holds the
// solution unless `singular` came back -1 (the pivot fell to 1.0E-5 in single precision; the
// matrix then holds an unfinished elimination). Otherwise `singular` keeps what the caller set.
// Returns false when the arithmetic itself failed: a division by zero (an all-zero row or
// column), a value beyond the double range, or a non-finite entry; nothing is solved then.
bool solveNormalEquations(NormalMatrix& matrix, std::int16_t n, std::int16_t& singular);

}  // namespace kelvaro
