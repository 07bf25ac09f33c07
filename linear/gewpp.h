// Gaussian elimination with partial pivoting on a matrix stored with a
// fixed row length of 9, and the printing of a 9-component solution.
#pragma once

// GEWPP: Gaussian Elimination With Partial Pivoting, then back substitution.
//   M  in/out  entry (i, j) at M[9*i + j], 1 <= n <= 9; only the leading
//              n x n block is touched. On return: the upper-triangular factor
//              (after the row interchanges) on and above the diagonal, exact
//              zeros below it.
//   b  in/out  n values: the right-hand side on entry, the solution x on
//              return (interchanged together with the rows of M).
// The pivot of column i is the first row from i down with the largest |M|;
// no other check is made (a singular matrix gives infinities or NaNs).
void GEWPP(double* M, double* b, int n);

// Writes x[0..9) as the nine lines "x1=..." ... "x9=...".
void Print(const double* x);
