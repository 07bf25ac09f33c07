// Gaussian elimination with partial pivoting on a matrix stored with a
// fixed row length.
#pragma once

namespace linear {

// The row length of GEWPP's matrix, whatever the order n.
inline constexpr int row_length = 9;

// GEWPP: Gaussian Elimination With Partial Pivoting, then back substitution.
//   M  in/out  row_length * row_length doubles, entry (i, j) at
//              M[row_length * i + j]; only the leading n x n block is read
//              and written. On return: the upper-triangular factor (after
//              the row interchanges) on and above the diagonal, exact zeros
//              below it.
//   b  in/out  n doubles: the right-hand side on entry, the solution x on
//              return (interchanged together with the rows of M).
//   n  in      the order, 1 <= n <= row_length.
// The pivot of column i is the first row from i down with the largest |M|.
// Failure: none is detected. A singular matrix leaves a zero pivot, which
// is divided by: b then holds infinities or NaNs.
void GEWPP(double* M, double* b, int n);

}  // namespace linear
