// The report of jacobi_eigen.
#pragma once

// The program's symmetric 5x5 matrix, row by row.
extern const double M[5][5];

// Copies the 5x5 matrix M0 into freshly allocated storage, diagonalises it
// with jacobi_run(..., eps, ..., limit) and writes each eigenpair as
// "r<i>=..." and "v<i>=(...)" and an empty line, in the order of the final
// diagonal; when the method fails, writes the failure line instead, after
// the storage is freed.
void eigen_report(const double M0[5][5], double eps, int limit);
