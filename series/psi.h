// Partial sums of psi(x) = sum over k >= 1 of 1/(k(k+x)).
#pragma once

#include "common/arith.h"

// The k-th term 1/(k(k+x)), as (1/k)/(k+x) in extended, rounded on return.
double pk(int k, double x);

// The summation of the program for the n values xs[0..n): for each x, the
// terms k = 1, 2, ... while 1/k exceeds 10^-6 (999,999 of them), added in
// that order into one double. Writes the sums to s[0..n); returns the number
// of terms per sum.
int psi_sums(const double* xs, int n, double* s);
