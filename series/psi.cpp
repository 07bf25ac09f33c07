#include "series/psi.h"

#include <algorithm>

#include "common/dense_matrix.h"
#include "common/runner.h"

namespace series {

namespace {

// 10^-6 with a 64-bit significand: 1/1,000,000 rounds exactly onto it, so
// the strict test stops before that term. (The double 1e-6 lies below it
// and would admit a 1,000,000th term.)
constexpr extended threshold = EXT(1e-6);

// The term from its reciprocal r = 1/k: both partial results keep the
// 64-bit significand; only the quotient is rounded.
inline double term(extended_pair r, int k, double x) { return quotient_to_double(r, sum_ext(k, x)); }

// The sums for xs into s; returns the number of terms of each. One sum is
// a single chain of additions, each rounded to 64 bits and then to double
// (sum_to_double). Several share one pass over k: the stopping test is the
// same for every x, each sum still adds its terms in increasing k, and the
// independent chains overlap in the pipeline.
int psi_group(std::span<const double> xs, std::span<double> s) {
  const int n = static_cast<int>(xs.size());
  int k = 1;
#if NUMERIC_SOFT_EXTENDED
  // The software build takes the terms a block of k at a time, up to eight
  // x at once: the block's divisions do not wait on the sums, and its stages
  // run in vector registers. Terms past the stop are computed and dropped.
  for (int i0 = 0; i0 < n; i0 += quotient_block_xs) {
    const int m = std::min(n - i0, quotient_block_xs);
    for (int i = 0; i < m; ++i) s[i0 + i] = 0;
    for (k = 1;; k += quotient_block) {
      extended_pair r[quotient_block];
      double t[quotient_block_xs][quotient_block];
      reciprocal_quotients(k, xs.data() + i0, m, r, t);
      int stop = 0;
      while (stop < quotient_block && r[stop] > threshold) ++stop;
      for (int i = 0; i < m; ++i) {
        double sum = s[i0 + i];
        for (int j = 0; j < stop; ++j) sum = sum_to_double(sum, t[i][j]);
        s[i0 + i] = sum;
      }
      if (stop < quotient_block) {
        k += stop;
        break;
      }
    }
  }
  if (n > 0) return k - 1;
#endif
  // One x alone, as each worker has with seven CPUs or more: its sum held in
  // a local, the whole program takes 0.98 of the time it takes with the
  // loop below (whole processes, medians of 2 x 100 paired runs, 15 CPUs).
  if (n == 1) {
    const double x = xs[0];
    double t = 0;
    for (extended_pair r; (r = reciprocal_ext(k)) > threshold; ++k) t = sum_to_double(t, term(r, k, x));
    s[0] = t;
    return k - 1;
  }
  for (int i = 0; i < n; ++i) s[i] = 0;
  for (extended_pair r; (r = reciprocal_ext(k)) > threshold; ++k) {
    for (int i = 0; i < n; ++i) s[i] = sum_to_double(s[i], term(r, k, xs[i]));
  }
  return k - 1;
}

}  // namespace

double pk(int k, double x) { return term(reciprocal_ext(k), k, x); }

double psi_sum(double x) {
  double s;
  psi_group({&x, 1}, {&s, 1});
  return s;
}

int psi_sums(std::span<const double> xs, std::span<double> s) {
  // Task g sums xs[first(g) .. first(g + 1)): consecutive runs whose
  // lengths differ by one at most.
  const int n = static_cast<int>(xs.size());
  const int groups = worker_count(n);
  auto first = [&](int g) { return static_cast<int>(static_cast<long long>(n) * g / groups); };
  // Each task adds into a region of its own, a cache line (eight doubles)
  // away from the next: running sums of two workers in one line, stored at
  // every term, would bounce it between their processors (two workers took
  // twice the time of one).
  const int stride = (n + groups - 1) / groups + 8;
  double* sums = alloc_doubles(groups * stride);
  // Every group stops at the same k, so the first one's count serves.
  int terms = 0;
  run_tasks(groups, [&](int g) {
    const auto i = static_cast<std::size_t>(first(g)), m = static_cast<std::size_t>(first(g + 1)) - i;
    const int t = psi_group(xs.subspan(i, m), {sums + g * stride, m});
    if (g == 0) terms = t;
  });
  for (int g = 0; g < groups; ++g) {
    std::copy_n(sums + g * stride, first(g + 1) - first(g), s.begin() + first(g));
  }
  free_doubles(sums);
  return terms;
}

}  // namespace series
