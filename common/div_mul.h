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

// The exponents (of the leading bit) of a and b, and of p, that the pairs
// take: the quotient then lies in (2^-601, 2^601), the product in
// (2^-901, 2^901), and every partial product below is normal and exact.
inline constexpr int div_mul_emax = 300;

[[gnu::always_inline]] inline bool div_mul_in_range(Extended v) {
  return static_cast<unsigned>(v.exponent() + div_mul_emax) <= 2 * div_mul_emax;
}

// double(a / b * Extended(p)) where the pairs do not take it. Where p is 0
// and a / b finite (a and b in range), or a is 0, b a nonzero number and p
// finite, the result is a zero of the product's sign: a Lagrange product,
// once 0, stays 0 through all its later factors. The rest by the software
// type itself.
[[gnu::cold, gnu::noinline]] inline double div_mul_to_double_exact(Extended a, Extended b, double p) {
  const bool zero = (p == 0 && div_mul_in_range(a) && div_mul_in_range(b)) ||
                    (a.is_zero() && !b.is_zero() && !b.is_nan() && std::isfinite(p));
  if (zero) return (a.sign() ^ b.sign() ^ std::signbit(p)) ? -0.0 : 0.0;
  return static_cast<double>(a / b * Extended(p));
}

// Veltkamp's split: x == hi + lo, hi the top 26 bits of x, lo at most 27
// (for |x| below 2^995).
[[gnu::always_inline]] inline DD split26(double x) {
  const double t = x * (0x1p27 + 1);
  const double hi = t - (t - x);
  return {hi, x - hi};
}

// The operands as the fast path takes them, each prepared once for the
// many steps it enters. Outside the exponents the pairs take, a NaN in
// place of a part makes the pairs' result a NaN, and the check hands the
// step to the software type.
inline constexpr double div_mul_nan = __builtin_nan("");

// a = hi + lo exactly (split): hi the top 53 bits, lo the other 11.
struct Numerator {
  Extended a;
  double hi = div_mul_nan, lo = 0;

  constexpr Numerator() = default;
  // x - Extended(t), for doubles x and t.
  [[gnu::always_inline]] Numerator(double x, double t) : Numerator(Extended(x) - Extended(t)) {}
  [[gnu::always_inline]] Numerator(Extended v) : a(v) {
    if (div_mul_in_range(v)) {
      const DD x = split(v);
      hi = x.hi;
      lo = x.lo;
    }
  }
};

// b = h1 + h2 + lo exactly, h1 + h2 the top 53 bits (h1 the top 26), lo
// the other 11; r = 1 / (h1 + h2) rounded.
struct Divisor {
  Extended b;
  double h1, h2, lo, r;

  [[gnu::always_inline]] Divisor(Extended v) : b(v) {
    const bool in_range = div_mul_in_range(v);
    const DD y = in_range ? split(v) : DD{1, 0};
    const DD h = split26(y.hi);
    h1 = h.hi;
    h2 = h.lo;
    lo = y.lo;
    r = in_range ? 1 / y.hi : div_mul_nan;
  }
};

// The steps of div_mul_to_double_fast below.
//
// a / b as q + c: q, the top 26 bits of ah (1/bh), is within 2^-25 of a/b
// (relative), and its products with h1, h2 and lo are exact. In the
// remainder a - q b, ah - q h1 is exact (Sterbenz), so is al - q lo (under
// 40 bits); the two roundings left are below 2^-77 of a each. c =
// remainder / b (r within 2^-51 of 1/b), so that q + c is a / b to 2^-74.
[[gnu::always_inline]] inline DD div_mul_quotient(const Numerator& a, const Divisor& b) {
  const double q = split26(a.hi * b.r).hi;
  return {q, (((a.hi - q * b.h1) - q * b.h2) + (a.lo - q * b.lo)) * b.r};
}

// (q + c) p as s + e: X = q p1 + q p2 + c p, the first two exact, the last
// two below 2^-23 of X, their rounding below 2^-75 of it: s + e is X to
// 2^-73.
[[gnu::always_inline]] inline DD div_mul_product(DD qc, double p) {
  const DD pp = split26(p);
  return fast_two_sum(qc.hi * pp.hi, qc.hi * pp.lo + qc.lo * p);
}

// True when s is the result: |p| in [2^-300, 2^301) (by its bits), and
// |e| (1 + 2^-7) at most half a unit of s (on e's side), so that X and the
// twice rounded X lie within it by 2^-7 - 2^-9 - 2^-18 of it.
[[gnu::always_inline]] inline bool div_mul_passes(double p, DD s) {
  constexpr std::uint64_t low = std::bit_cast<std::uint64_t>(0x1p-300),
                          span = std::bit_cast<std::uint64_t>(0x1p301) - low;
  return std::bit_cast<std::uint64_t>(std::fabs(p)) - low < span && s.hi + s.lo * (1 + 0x1p-7) == s.hi;
}

// double(a / b * Extended(p)) for soft::Extended a, b and a double p, bit
// for bit: the exact quotient rounded to 64 bits, its exact product with p
// rounded to 64 bits, then to double.
//
// The two 64-bit roundings move the exact X = a p / b by less than
// 2^-63 (1 + 2^-64) of it, 2^-9 of half a double unit: wherever X is
// farther than that from a halfway point between doubles, the result is X
// rounded once to double, and the roundings to 64 bits need not be done.
// The pairs give X to 2^-73 (relative); where they put it within 2^-7 of
// half a unit of a halfway point, the software type decides. (Out of the
// range of p the pairs may fail, a NaN or an inexact product: the check
// does not trust them there.)
[[gnu::always_inline]] inline double div_mul_to_double_fast(const Numerator& a, const Divisor& b, double p) {
  if constexpr (exact_doubles) {
    const DD s = div_mul_product(div_mul_quotient(a, b), p);
    if (div_mul_passes(p, s)) [[likely]]
      return s.hi;
  }
  return div_mul_to_double_exact(a.a, b.b, p);
}

// p[k] = double(a[k] / b * Extended(p[k])) for k < m: the steps of
// div_mul_to_double_fast in stages over eight at a time, the quotients
// (which do not depend on p) first, so that the stages overlap and may run
// in vector registers.
[[gnu::always_inline]] inline void div_mul_to_double_fast(const Numerator* a, Extended b, double* p, int m) {
  const Divisor d(b);
  for (int k0 = 0; k0 < m; k0 += 8) {
    const int n = m - k0 < 8 ? m - k0 : 8;
    const Numerator* ak = a + k0;
    double* pk = p + k0;
    if constexpr (exact_doubles) {
      // Each part in an array of its own, as vector registers take them.
      double q[8], c[8], s[8], e[8];
      for (int k = 0; k < n; ++k) {
        const DD x = div_mul_quotient(ak[k], d);
        q[k] = x.hi;
        c[k] = x.lo;
      }
      for (int k = 0; k < n; ++k) {
        const DD x = div_mul_product({q[k], c[k]}, pk[k]);
        s[k] = x.hi;
        e[k] = x.lo;
      }
      for (int k = 0; k < n; ++k) {
        if (div_mul_passes(pk[k], {s[k], e[k]})) [[likely]]
          pk[k] = s[k];
        else
          pk[k] = div_mul_to_double_exact(ak[k].a, b, pk[k]);
      }
    } else {
      for (int k = 0; k < n; ++k) pk[k] = div_mul_to_double_exact(ak[k].a, b, pk[k]);
    }
  }
}

[[gnu::always_inline]] inline double div_mul_to_double_fast(Extended a, Extended b, double p) {
  return div_mul_to_double_fast(Numerator(a), Divisor(b), p);
}

}  // namespace NUMERIC_SOFT_ABI
}  // namespace soft
