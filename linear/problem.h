// The built-in data of gauss_pivot and iter_solve: the 9x9 system
// TestSystem9, its loader for both programs' storage, and the settings of
// iter_solve.
#pragma once

#include <algorithm>

#include "common/dense_matrix.h"

namespace linear {

// The 9x9 system A x = b that both programs solve.
//
// Whole-number entries (exact in double); A is strictly diagonally dominant
// by rows and not symmetric (A[0][5] = -10 but A[5][0] = 0, A[1][4] = -11 but
// A[4][1] = 0). Each program copies these values into storage of its own.
namespace TestSystem9 {

inline constexpr int n = 9;

inline constexpr double A[n][n] = {
    {31, -13, 0, 0, 0, -10, 0, 0, 0},   //
    {-13, 35, -9, 0, -11, 0, 0, 0, 0},  //
    {0, -9, 31, -10, 0, 0, 0, 0, 0},    //
    {0, 0, -10, 79, -30, 0, 0, 0, -9},  //
    {0, 0, 0, -30, 57, -7, 0, -5, 0},   //
    {0, 0, 0, 0, -7, 47, -30, 0, 0},    //
    {0, 0, 0, 0, 0, -30, 41, 0, 0},     //
    {0, 0, 0, 0, -5, 0, 0, 27, -2},     //
    {0, 0, 0, -9, 0, 0, 0, -2, 29},     //
};

inline constexpr double b[n] = {-15, 27, -23, 0, -20, 12, -7, 7, 10};

// The working copy of a program: row i of A into row(i) (n doubles), b into
// rhs (n doubles). The one loop behind both layouts below.
template <class Row>
void load_rows(Row row, double* rhs) {
  for (int i = 0; i < n; ++i) std::copy_n(A[i], n, row(i));
  std::copy_n(b, n, rhs);
}

// gauss_pivot's layout: one contiguous array M in which row i starts at
// stride * i.
inline void load(double* M, int stride, double* rhs) {
  load_rows([&](int i) { return M + stride * i; }, rhs);
}

// iter_solve's layout: a DenseMatrix of order n, each row its own array.
inline void load(DenseMatrix rows, double* rhs) {
  load_rows([&](int i) { return rows[i]; }, rhs);
}

}  // namespace TestSystem9

// iter_solve's settings: the tolerance and the iteration limit of every run,
// and the factors omega = k/50 for k = 1 ... factors.
inline constexpr double eps = 1e-7;
inline constexpr int N = 1000000;
inline constexpr int factors = 99;

}  // namespace linear
