// Exact reference values for the integer test system, from integer
// arithmetic alone: determinants by fraction-free (Bareiss) elimination in
// 128-bit integers, where every division is exact. Entries of the 9x9 system
// are below 80, so all minors stay below 1e15 and their products below 1e30.
#pragma once

#include <utility>

#include "linear/problem.h"

namespace linear::exact {

__extension__ typedef __int128 i128;

// Determinant of the leading n x n block of M (modified); leading[k] gets
// the leading principal minor of order k + 1 when no row has to be swapped.
inline i128 det(i128 M[9][9], int n, i128* leading = nullptr) {
  i128 prev = 1;
  int sign = 1;
  for (int k = 0; k < n; ++k) {
    if (M[k][k] == 0) {
      int p = k + 1;
      while (p < n && M[p][k] == 0) ++p;
      if (p == n) return 0;
      for (int j = 0; j < n; ++j) std::swap(M[k][j], M[p][j]);
      sign = -sign;
    }
    if (leading) leading[k] = sign * M[k][k];
    for (int i = k + 1; i < n; ++i)
      for (int j = k + 1; j < n; ++j) M[i][j] = (M[i][j] * M[k][k] - M[i][k] * M[k][j]) / prev;
    prev = M[k][k];
  }
  return sign * M[n - 1][n - 1];
}

inline void load(i128 M[9][9]) {
  for (int i = 0; i < 9; ++i)
    for (int j = 0; j < 9; ++j) M[i][j] = static_cast<i128>(TestSystem9::A[i][j]);
}

// The solution of TestSystem9 by Cramer's rule; each component is a ratio of
// two integers below 2^53, so it carries a single rounding of the quotient.
inline void solution(long double x[9]) {
  i128 M[9][9];
  load(M);
  const long double D = static_cast<long double>(det(M, 9));
  for (int c = 0; c < 9; ++c) {
    load(M);
    for (int i = 0; i < 9; ++i) M[i][c] = static_cast<i128>(TestSystem9::b[i]);
    x[c] = static_cast<long double>(det(M, 9)) / D;
  }
}

// The pivots of elimination without interchanges, D_k / D_(k-1) of the
// leading principal minors.
inline void pivots(long double u[9]) {
  i128 M[9][9];
  i128 D[9];
  load(M);
  det(M, 9, D);
  for (int k = 0; k < 9; ++k)
    u[k] = static_cast<long double>(D[k]) / (k == 0 ? 1.0L : static_cast<long double>(D[k - 1]));
}

}  // namespace linear::exact
