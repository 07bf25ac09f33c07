#include "series/psi.h"

namespace series {

namespace {

// 10^-6 with a 64-bit significand: 1/1,000,000 rounds exactly onto it, so
// the strict test stops before that term. (The double 1e-6 lies below it
// and would admit a 1,000,000th term.)
constexpr extended threshold = EXT(1e-6);

// The term from its reciprocal r = 1/k: both partial results keep the
// 64-bit significand; only the quotient is rounded.
inline double term(extended r, int k, double x) { return to_double(r / (k + extended(x))); }

}  // namespace

double pk(int k, double x) { return term(EXT(1.0) / k, k, x); }

int psi_sums(std::span<const double> xs, std::span<double> s) {
  const int n = static_cast<int>(xs.size());
  for (int i = 0; i < n; ++i) s[i] = 0;
  // The stopping test is the same for every x, so one pass over k serves
  // all sums; each sum still adds its terms in increasing k, and the
  // independent chains of additions overlap in the pipeline.
  int k = 1;
  for (extended r; (r = EXT(1.0) / k) > threshold; ++k) {
    for (int i = 0; i < n; ++i) s[i] = to_double(s[i] + extended(term(r, k, xs[i])));
  }
  return k - 1;
}

}  // namespace series
