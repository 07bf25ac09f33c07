// The built-in problem of jacobi_eigen: its symmetric 5x5 matrix and the
// tolerance of the run.
#pragma once

namespace eigen {

inline constexpr int n = 5;

// Row by row.
inline constexpr double M[n][n] = {
    {3, 2, 5, 4, 6}, {2, 1, 3, -7, 8}, {5, 3, 2, 5, -4}, {4, -7, 5, 1, 3}, {6, 8, -4, 3, 8},
};

// The bound on the off-diagonal sum of squares.
inline constexpr double eps = 1e-7;

}  // namespace eigen
