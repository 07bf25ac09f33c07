// A quotient of two 64-bit values times a double, rounded to 64 bits after
// each operation and then to double, for the software type: the step of a
// Lagrange product. The exact quotient and product are carried as pairs of
// doubles; the software type decides only where a rounding comes close to
// a halfway point, or outside the exponents the pairs are proven for.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "common/double_double.h"
#include "common/soft_extended.h"

namespace soft {
inline namespace NUMERIC_SOFT_ABI {

// double(a / b * Extended(p)) in the software type itself.
[[gnu::cold, gnu::noinline]] inline double div_mul_to_double_exact(Extended a, Extended b, double p) {
  return static_cast<double>(a / b * Extended(p));
}

// The exponents (of the leading bit) of a and b, and of p, that the pairs
// take: the quotient then lies in (2^-601, 2^601), the product in
// (2^-901, 2^901), and every partial product below is normal and exact.
inline constexpr int div_mul_emax = 300;

// double(a / b * Extended(p)) for soft::Extended a, b and a double p, bit
// for bit: the exact quotient rounded to 64 bits, its exact product with p
// rounded to 64 bits, then to double.
//
// a = ah + al and b = bh + bl exactly (split). q1 = ah * (1/bh) is within
// 3 * 2^-52 of a/b (relative), so the 64-bit quotient is q1 plus the
// remainder's quotient c = (a - q1 b) / b rounded to q1's 64-bit grid g,
// unless q1 lies within 16 units of a binade's edge (the grid could change
// there). c's error is below 2^-99 of the quotient, 2^-35 of g; where c lies
// within 2^-24 g of a halfway point of the grid the software type decides.
// The quotient Q = q1 + cr (cr on the grid, at most 7 double units of q1)
// times p is ph + pe + cr p, ph + pe exact (two_product); cr p and the sum of
// the small terms carry an error below 2^-100 of the product, far inside
// the 2^-12 of half a unit that rounds_to() allows.
// b as the fast path takes it: b = hi + lo exactly, r = 1 / hi rounded.
struct Divisor {
  Extended b;
  double hi, lo, r;
  bool in_range;
};

[[gnu::always_inline]] inline Divisor divisor(Extended b) {
  const bool in_range = static_cast<unsigned>(b.exponent() + div_mul_emax) <= 2 * div_mul_emax;
  const DD y = in_range ? split(b) : DD{1, 0};
  return {b, y.hi, y.lo, 1 / y.hi, in_range};
}

[[gnu::always_inline]] inline double div_mul_to_double_fast(Extended a, const Divisor& b, double p) {
  if constexpr (exact_doubles) {
    const bool in_range = b.in_range &&
                          static_cast<unsigned>(a.exponent() + div_mul_emax) <= 2 * div_mul_emax &&
                          std::fabs(p) >= 0x1p-300 && std::fabs(p) < 0x1p301;
    if (in_range) [[likely]] {
      const DD x = split(a);
      const double q1 = x.hi * b.r;
      const std::uint64_t bits = std::bit_cast<std::uint64_t>(q1);
      constexpr std::uint64_t frac = (std::uint64_t{1} << 52) - 1;
      // 2^e for q1 in [2^e, 2^(e+1)): its 64-bit grid is 2^(e - 63).
      const double unit = std::bit_cast<double>(bits & ~frac & ~(std::uint64_t{1} << 63));
      // a - q1 b: ah - u is exact (Sterbenz), the other terms are below
      // 2^-51 of a, each rounding below 2^-102 of a.
      const DD u = two_product(q1, b.hi);
      const double c = (((x.hi - u.hi) - u.lo) + (x.lo - q1 * b.lo)) * b.r;
      // c rounded to the grid 2^(e - 63): |c| < 2^(e - 12), so c + 1.5 *
      // 2^(e - 11) has that unit; c - cr is exact.
      const double big = unit * 0x1.8p-11;
      const double cr = (c + big) - big;
      const DD pp = two_product(q1, p);
      const DD s = fast_two_sum(pp.hi, pp.lo + cr * p);
      const bool ok = (((bits & frac) + 16) & frac) >= 32 && std::fabs(c - cr) < unit * (0x1p-64 - 0x1p-87) &&
                      rounds_to(s.hi, s.lo);
      if (ok) [[likely]]
        return s.hi;
    }
  }
  return div_mul_to_double_exact(a, b.b, p);
}

// p[k] = double(a[k] / b * Extended(p[k])) for k < m.
[[gnu::always_inline]] inline void div_mul_to_double_fast(const Extended* a, Extended b, double* p, int m) {
  const Divisor d = divisor(b);
  for (int k = 0; k < m; ++k) p[k] = div_mul_to_double_fast(a[k], d, p[k]);
}

[[gnu::always_inline]] inline double div_mul_to_double_fast(Extended a, Extended b, double p) {
  return div_mul_to_double_fast(a, divisor(b), p);
}

}  // namespace NUMERIC_SOFT_ABI
}  // namespace soft
