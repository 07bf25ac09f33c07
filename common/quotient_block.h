// The terms (1/k)/(k + x) of a block of consecutive k for the software
// type, in stages: every reciprocal of the block, then every sum k + x,
// then every quotient, each stage a loop over arrays of doubles without a
// branch (so that the stages overlap and run in vector registers), then
// one pass that redoes by the software type the entries the check refused.
// The steps and their error bounds are those of reciprocal_pair(),
// sum_pair() and divide_to_double() (common/double_double.h), written with
// selects in place of their branches.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "common/double_double.h"
#include "common/soft_extended.h"

namespace soft {
inline namespace NUMERIC_SOFT_ABI {

// The consecutive k of one block, and the most x one call takes.
inline constexpr int quotient_block = 16;
inline constexpr int quotient_block_xs = 8;

// low_on_grid() with its tests on the bits written as comparisons of
// doubles, which vector registers take: s a power of two is |s| ==
// binade(s), and e of the other sign is (s < 0) != (e < 0) (a zero e rounds
// to zero on either grid, so its sign does not matter; nor does a zero s,
// whose binade, 0, makes c 0).
[[gnu::always_inline]] inline double low_on_grid_select(double s, double e) {
  const double b = binade(s);
  const bool below = (std::fabs(s) == b) & ((s < 0) != (e < 0));
  const double c = b * (below ? 0x1.8p-12 : 0x1.8p-11);
  return (e + c) - c;
}

// The exact path of a term: the defining expression in the software type.
[[gnu::cold, gnu::noinline]] inline double quotient_term_exactly(int k, double x) {
  return static_cast<double>((Extended(1.0) / Extended(k)) / (Extended(k) + Extended(x)));
}

// For j < quotient_block and i < n (n at most quotient_block_xs, k >= 1):
// r[j] = Extended(1.0) / Extended(k + j) as a pair, and t[i][j] =
// double((Extended(1.0) / Extended(k + j)) / (Extended(k + j) +
// Extended(xs[i]))), exactly.
//
// The reciprocals as reciprocal_pair() makes them, for a block within
// [1, 2^20) (the others one by one). The quotient's fast path takes hi
// parts with exponents in [-400, 400]: a.hi, a reciprocal of a positive
// int, lies in [2^-31, 1]; b.hi is tested as |b.hi| in [2^-400, 2^401),
// which also refuses zeros, infinities and NaNs; sum_pair's range (a sum
// zero or in [2^-959, 2^1023)) lies within that. An entry the
// test or rounds_to() refuses is a NaN after the stage (a value the fast
// path never gives, since rounds_to() refuses a NaN), and the last pass
// computes it from k and x by the software type.
inline void reciprocal_quotient_block(int k, const double* xs, int n, ExtendedPair* r,
                                      double (*t)[quotient_block]) {
  constexpr int m = quotient_block;
  if constexpr (exact_doubles) {
    double rh[m], rl[m];
    if (k >= 1 && k <= (1 << 20) - m) {
      for (int j = 0; j < m; ++j) {
        const double d = k + j;
        const double h = 1 / d;
        const double top = std::bit_cast<double>(std::bit_cast<std::uint64_t>(h) & ~std::uint64_t{0x1FFFFF});
        const double rem = (1 - top * d) - (h - top) * d;
        rh[j] = h;
        rl[j] = low_on_grid_select(h, rem * h);
      }
    } else {
      for (int j = 0; j < m; ++j) {
        const ExtendedPair p = reciprocal_pair(k + j);
        rh[j] = p.hi;
        rl[j] = p.lo;
      }
    }
    for (int j = 0; j < m; ++j) r[j] = {rh[j], rl[j]};
    for (int i = 0; i < n; ++i) {
      const double x = xs[i];
      double bh[m], bl[m];
      for (int j = 0; j < m; ++j) {
        const DD s = two_sum(k + j, x);
        bh[j] = s.hi;
        bl[j] = low_on_grid_select(s.hi, s.lo);
      }
      double* ti = t[i];
      for (int j = 0; j < m; ++j) {
        const double inv = 1 / bh[j];
        const double q1 = top_bits<26>(rh[j] * inv);
        const double h = top_bits<26>(bh[j]), l = bh[j] - h;
        const double q2 = (((rh[j] - q1 * h) - q1 * l) + (rl[j] - q1 * bl[j])) * inv;
        const DD s = fast_two_sum(q1, q2);
        const double bm = std::fabs(bh[j]);
        const bool ok = (bm >= 0x1p-400) & (bm < 0x1p401) & rounds_to(s.hi, s.lo);
        ti[j] = ok ? s.hi : __builtin_nan("");
      }
      for (int j = 0; j < m; ++j) {
        if (std::isnan(ti[j])) [[unlikely]]
          ti[j] = quotient_term_exactly(k + j, x);
      }
    }
  } else {
    // Each reciprocal once for all the x: it is the same value the term's
    // own expression divides.
    Extended rk[m];
    for (int j = 0; j < m; ++j) {
      rk[j] = Extended(1.0) / Extended(k + j);
      r[j] = to_pair(rk[j]);
    }
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < m; ++j) t[i][j] = static_cast<double>(rk[j] / (Extended(k + j) + Extended(xs[i])));
    }
  }
}

}  // namespace NUMERIC_SOFT_ABI
}  // namespace soft
