// Partial sums of psi(x) = sum over k >= 1 of 1/(k(k+x)).
#pragma once

#include <span>

#include "common/arith.h"

namespace series {

// pk: the k-th term 1/(k(k+x)), k >= 1, as (1/k)/(k+x) in extended, rounded
// on return.
double pk(int k, double x);

// The summation of the program for the values xs: for each x, the terms
// k = 1, 2, ... while 1/k exceeds 10^-6 (999,999 of them), added in that
// order into one double.
//   xs  in   the values of x
//   s   out  the sums, s[i] for xs[i]; as long as xs
// Returns the number of terms per sum.
int psi_sums(std::span<const double> xs, std::span<double> s);

}  // namespace series
