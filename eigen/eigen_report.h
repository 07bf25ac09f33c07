// The report of jacobi_eigen.
#pragma once

#include "eigen/problem.h"

namespace eigen {

// Copies the matrix M0 into freshly allocated storage, diagonalises it with
// jacobi_run(..., eps, ..., limit) and writes each eigenpair as "r<i>=..."
// and "v<i>=(...)" and an empty line, in the order of the final diagonal;
// when the method fails, writes the failure line instead, after the storage
// is freed.
void eigen_report(const double M0[n][n], double eps, int limit);

}  // namespace eigen
