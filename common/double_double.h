// Exact pieces of double arithmetic, for the software type's fast paths:
// a value with a 64-bit significand held as the unevaluated sum of two
// doubles, the exact error of a double sum and of a double product, and the
// test that tells when rounding an approximate sum once to double gives
// what rounding the exact one to 64 bits and then to 53 gives.
//
// Everything here needs double arithmetic without excess precision
// (FLT_EVAL_METHOD == 0, `exact_doubles`); where double arithmetic runs on
// the x87 unit the fast paths are not taken.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "common/soft_extended.h"

namespace soft {
inline namespace NUMERIC_SOFT_ABI {

// True where a double operation rounds once to double.
inline constexpr bool exact_doubles = FLT_EVAL_METHOD == 0;

// hi + lo, unevaluated.
struct DD {
  double hi, lo;
};

// s + e == a + b exactly, s the rounded sum (Knuth's two-sum: no condition
// on the operands' order, finite operands and sum).
[[gnu::always_inline]] inline DD two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// two_sum for |a| >= |b| (or a == 0): three operations (Dekker).
[[gnu::always_inline]] inline DD fast_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// p + e == a * b exactly, p the rounded product, for finite operands whose
// product neither overflows nor comes near the subnormal range (|e| then
// is a double: |a * b| above 2^-969). One fused multiply-add where the
// compiler says it is fast, else Dekker's product of 26-bit halves.
[[gnu::always_inline]] inline DD two_product(double a, double b) {
  const double p = a * b;
#ifdef __FP_FAST_FMA
  return {p, std::fma(a, b, -p)};
#else
  // Veltkamp's split: x == xh + xl, each half 26 bits at most (the sign of
  // xl absorbs the 53rd bit), so the four partial products are exact.
  constexpr double c = 0x1p27 + 1;
  const double ta = a * c, ah = ta - (ta - a), al = a - ah;
  const double tb = b * c, bh = tb - (tb - b), bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
#endif
}

// The lowest exponent (of the leading bit) that split() takes: its low part
// then is still a normal double.
inline constexpr int split_emin = -1022 + 63;

// v == hi + lo exactly for finite nonzero v with exponent in
// [split_emin, 1023]: hi the top 53 bits of the significand, lo the other
// 11 (of v's sign, possibly zero).
[[gnu::always_inline]] inline DD split(Extended v) {
  const std::uint64_t sig = v.significand(), sign = std::uint64_t{v.sign()} << 63;
  const int e = v.exponent();
  const double top = std::bit_cast<double>(sign | (static_cast<std::uint64_t>(e + 1023) << 52) |
                                           ((sig >> 11) & ((std::uint64_t{1} << 52) - 1)));
  // The low bits times 2^(e - 63): an integer below 2^11, exactly a double,
  // scaled by a power of two.
  const double unit = std::bit_cast<double>(sign | static_cast<std::uint64_t>(e - 63 + 1023) << 52);
  return {top, static_cast<double>(static_cast<std::int64_t>(sig & 0x7FF)) * unit};
}

// True when rounding the exact value x to 64 bits and then to double gives
// s, where s is a double, e an approximation of x - s, and the error of e is
// below 2^-12 of half a unit of s: |e| then is short of half a unit of s (on
// e's side) by more than 2^-10 of it, far enough from the halfway points
// for both roundings to give s. False also when s is not finite (e then is
// a NaN or an infinity) and near the halfway points: the caller then takes
// the exact path.
[[gnu::always_inline]] inline bool rounds_to(double s, double e) { return s + e * (1 + 0x1p-9) == s; }

}  // namespace NUMERIC_SOFT_ABI
}  // namespace soft

// product_sum_to_double: the step s + a * x of a row sum, the product
// rounded to 64 bits, then the sum to 64 bits, then to double.

namespace soft {
inline namespace NUMERIC_SOFT_ABI {

// The exponents of the operands the fast path of product_sum_to_double
// takes: |a| and |x| in [2^-480, 2^481). Their product then lies far from
// both ends of double's range, and so do Veltkamp's split of x and the
// partial products.
inline constexpr int product_sum_emax = 480;

// True when a has at most 11 significant bits and an exponent in the range
// above: a * x then fits 64 bits, and its rounding to 64 bits is exact.
[[gnu::always_inline]] inline bool short_factor(double a) {
  const std::uint64_t ab = std::bit_cast<std::uint64_t>(a);
  return ((ab & ((std::uint64_t{1} << 42) - 1)) == 0) &
         (((ab >> 52) & 0x7FF) - (1023 - product_sum_emax) < 2 * product_sum_emax + 1);
}

// x with the low 53 - k bits of its significand cleared: its top k bits,
// of x's sign, for finite x (an infinity stays one; a quiet NaN stays one
// for k >= 2, a signalling NaN may become an infinity). x - top_bits<k>(x)
// is exact and has 53 - k bits at most.
template <int k>
[[gnu::always_inline]] inline double top_bits(double x) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & ~((std::uint64_t{1} << (53 - k)) - 1));
}

// a * x == hi + lo exactly for a short factor a and x with an exponent in
// [-480, 480]: x cut into its top 42 bits xt and the other 11, each of whose
// products with a fits 53 bits (one mask and one subtraction where
// Veltkamp's split takes four operations). The pair is not normalised: hi
// = a * xt and |lo| < 2^-41 |hi|.
[[gnu::always_inline]] inline DD short_product(double a, double x) {
  const double xt = top_bits<42>(x);
  return {a * xt, a * (x - xt)};
}

// The defining expression in the software type.
[[gnu::cold, gnu::noinline]] inline double product_sum_twice(double s, double a, double x) {
  return static_cast<double>(Extended(s) + Extended(a) * Extended(x));
}

// product_sum_to_double where rounds_to refused S: an exact halfway point
// between two doubles, which sums of products by small whole numbers hit
// often, needs no 64-bit rounding, so the hardware's tie to even is the
// answer; anything else goes to the software type. S + g is the fast path's
// approximation of the exact sum, off by less than 2^-38 of a unit of S:
// where g is half a unit of S, the exact sum lies that close to the tie, a
// 64-bit value, and rounds to it.
[[gnu::noinline]] inline double product_sum_near_half(double s, double a, double x, double S, double g) {
  // Half a unit of S from its exponent field, for S normal and not a power
  // of two (below one the unit halves).
  const std::uint64_t sb = std::bit_cast<std::uint64_t>(S);
  const double half = std::bit_cast<double>((sb & 0x7FF0'0000'0000'0000u) - (std::uint64_t{53} << 52));
  if (std::fabs(g) == half && sb << 12 != 0 && ((sb >> 52) & 0x7FF) > 53) return S;
  return product_sum_twice(s, a, x);
}

// double(Extended(s) + Extended(a) * Extended(x)) for doubles s, a and x,
// bit for bit.
//
// The fast path takes a short factor a (short_factor: the row sums' whole
// numbers) and x in range. Then a * x = p + e exactly (short_product, |e| <
// 2^-41 |p|), and nothing rounds the product to 64 bits. Then s + p = t + f
// exactly (two-sum), r = f + e rounded, and t + r = S + g exactly: S
// approximates the exact s + a * x, g its error but for the rounding error
// of r. That error is nought where f is (r = e); else s and p do not cancel
// (|t| >= |p| / 2), so |r| < 2^-39 |t|, its rounding error is below 2^-92
// |t| and S lies within 2^-38 of t: the error stays below 2^-38 of a unit
// of S, well inside the 2^-12 of half a unit that rounds_to allows.
[[gnu::always_inline]] inline double product_sum_to_double(double s, double a, double x) {
  if constexpr (exact_doubles) {
    constexpr std::uint64_t lo = 1023 - product_sum_emax, span = 2 * product_sum_emax + 1;
    const std::uint64_t xb = std::bit_cast<std::uint64_t>(x);
    const DD pe = short_product(a, x);
    const DD t = two_sum(s, pe.hi);
    const DD S = two_sum(t.hi, t.lo + pe.lo);
    const bool ok = short_factor(a) & (((xb >> 52) & 0x7FF) - lo < span);
    if (ok & rounds_to(S.hi, S.lo)) [[likely]]
      return S.hi;
    if (ok) return product_sum_near_half(s, a, x, S.hi, S.lo);
    // A zero factor (a full row's zero entries, a start vector's zeros):
    // the product is that signed zero, no rounding changes it, and adding
    // it is exact in either arithmetic, with the same sign rules.
    if ((pe.hi == 0) & ((a == 0) | (x == 0))) return s + pe.hi;
  }
  return product_sum_twice(s, a, x);
}

}  // namespace NUMERIC_SOFT_ABI
}  // namespace soft

// relax_to_double: the update of a relaxation sweep, (1 - omega) * xp plus
// the scaled Gauss-Seidel bracket, every operation rounded to 64 bits, then
// the sum to double.

namespace soft {
inline namespace NUMERIC_SOFT_ABI {

// The defining expression in the software type.
[[gnu::cold, gnu::noinline]] inline double relax_twice(double omega, double xp, double bj, double s, double d,
                                                       double xj) {
  const Extended w = omega;
  return static_cast<double>((1 - w) * Extended(xp) +
                             (((Extended(bj) - Extended(s)) + Extended(d) * Extended(xj)) * w) / Extended(d));
}

// double((1 - omega) * xp + (((bj - s) + d * xj) * omega) / d), each
// operation of the software type, bit for bit.
//
// The fast path takes a short divisor d (the whole numbers of a diagonal)
// and omega and d with exponents in [-30, 30]. It evaluates the expression
// without the 64-bit roundings, in pairs of doubles: 1 - omega, bj - s and
// d * xj exactly, the rest to about 2^-88 of the sum m of the magnitudes
// below, and so gets v = vh + vl. Each 64-bit rounding of the definition
// moves its value by at most 2^-64 of it, and all of them move the final
// sum by at most 2^-64 (2 |(1 - omega) xp| + (|bj - s| + 3 |bracket|)
// |omega / d| + |sum|), below half of D = 2^-62 (m + |vh|). Where both
// vh + vl - D and vh + vl + D round to vh, so does every value between,
// the definition's 64-bit sum among them, and vh is the answer; elsewhere,
// and for sums near either end of double's range (the check then fails or
// the bound would not hold), the software type decides. Operands outside
// the ranges of the exact products cost nothing more: an underflow there
// loses below 2^-1000, far under D for |vh| >= 2^-900, and an overflow
// makes a NaN, which fails the check.
[[gnu::always_inline]] inline double relax_to_double(double omega, double xp, double bj, double s, double d,
                                                     double xj) {
  if constexpr (exact_doubles) {
    const double inv = 1 / d;
    const DD c = two_sum(1, -omega);
    const DD b1 = two_sum(bj, -s);
    const DD p = short_product(d, xj);
    // The bracket, not renormalised: its low part times omega is still
    // good to 2^-105 of the magnitudes.
    const DD br0 = two_sum(b1.hi, p.hi);
    const double brl = br0.lo + (b1.lo + p.lo);
    const DD w = two_product(br0.hi, omega);
    const double wl = w.lo + brl * omega;
    // The quotient: q1 near w / d, the remainder w - d * q1 from the exact
    // pair of d * q1 (Sterbenz for the difference of the high parts), then
    // its quotient.
    const double q1 = w.hi * inv;
    const DD r = short_product(d, q1);
    const double q2 = (((w.hi - r.hi) - r.lo) + wl) * inv;
    const DD u = two_product(c.hi, xp);
    const double ul = u.lo + c.lo * xp;
    const DD v0 = two_sum(u.hi, q1);
    const DD v = two_sum(v0.hi, v0.lo + (ul + q2));
    const double m = 2 * std::fabs(u.hi) + (std::fabs(b1.hi) + std::fabs(p.hi) + 3 * std::fabs(br0.hi)) *
                                               std::fabs(omega * inv) * (1 + 0x1p-40);
    const double bound = 0x1p-62 * (m + std::fabs(v.hi));
    const std::uint64_t wb = std::bit_cast<std::uint64_t>(omega), db = std::bit_cast<std::uint64_t>(d);
    const bool ok = short_factor(d) & (((db >> 52) & 0x7FF) - (1023 - 30) < 61) &
                    (((wb >> 52) & 0x7FF) - (1023 - 30) < 61) & (std::fabs(v.hi) >= 0x1p-900) &
                    (std::fabs(v.hi) <= 0x1p900) & (v.hi + (v.lo + bound) == v.hi) &
                    (v.hi + (v.lo - bound) == v.hi);
    if (ok) [[likely]]
      return v.hi;
  }
  return relax_twice(omega, xp, bj, s, d, xj);
}

}  // namespace NUMERIC_SOFT_ABI
}  // namespace soft

// ---------------------------------------------------------------------------
// The quotient of two 64-bit values rounded to double, on exact pairs

namespace soft {
inline namespace NUMERIC_SOFT_ABI {

// A 64-bit value (an Extended) held as the exact sum hi + lo of two doubles,
// hi within a unit of it, so that |lo| is at most 2^-52 |hi|. Zero is
// {+-0, 0}. Made by reciprocal_pair() and sum_pair(), taken by
// divide_to_double(), so that a chain of them neither packs nor unpacks
// an Extended on its common path.
struct ExtendedPair {
  double hi, lo;
};

// The Extended value of p (exact: hi + lo has a 64-bit significand).
// A zero lo is left out, so that -0 keeps its sign.
inline Extended to_extended(ExtendedPair p) {
  return p.lo == 0 ? Extended(p.hi) : Extended(p.hi) + Extended(p.lo);
}

// The pair of v (its top 53 bits and the other 11), for v zero or with
// exponent in [split_emin, 1023].
inline ExtendedPair to_pair(Extended v) {
  if (v.is_zero()) return {v.sign() ? -0.0 : 0.0, 0};
  const DD d = split(v);
  return {d.hi, d.lo};
}

// 2^e for the exponent e of a normal double s (|s| in [2^e, 2^(e + 1))).
[[gnu::always_inline]] inline double binade(double s) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(s) & 0x7FF0000000000000u);
}

// Both a and b with exponents in [lo, hi]: one test of both, not two branches.
[[gnu::always_inline]] inline bool exponents_within(double a, double b, int lo, int hi) {
  const unsigned ea = static_cast<unsigned>(std::bit_cast<std::uint64_t>(a) >> 52) & 0x7FF;
  const unsigned eb = static_cast<unsigned>(std::bit_cast<std::uint64_t>(b) >> 52) & 0x7FF;
  const unsigned base = static_cast<unsigned>(lo + 1023), span = static_cast<unsigned>(hi - lo);
  return (ea - base <= span) & (eb - base <= span);
}

// For s + e exact, s = RN(s + e) with exponent in [-959, 1022] (or s and
// e zero): e rounded to the 64-bit grid of s + e, ties to even, so that s +
// that is s + e rounded to 64 bits. The grid is 2^-63 of binade(s), or half
// that where s is a power of two and e of the other sign (s + e then lies
// in the binade below; a zero e rounds to zero on either grid): a select on
// the exponent's bits, not a branch.
// Adding 1.5 * 2^52 units rounds e to a whole unit in one hardware rounding
// (|e| is at most 2^11 units, far below 2^51), and the subtraction is
// exact; s is an even number of units, so the parity the tie goes to is
// that of the whole significand.
[[gnu::always_inline]] inline double low_on_grid(double s, double e) {
  const std::uint64_t u = std::bit_cast<std::uint64_t>(s), v = std::bit_cast<std::uint64_t>(e);
  const std::uint64_t below = ((u << 12) == 0) & ((u ^ v) >> 63);
  // The halving on the constant, so that a zero s (binade 0) keeps c = 0.
  const double half = std::bit_cast<double>(std::bit_cast<std::uint64_t>(0x1.8p-11) - (below << 52));
  const double c = binade(s) * half;
  return (e + c) - c;
}

// The exact path of reciprocal_pair().
[[gnu::cold, gnu::noinline]] inline ExtendedPair reciprocal_pair_exactly(int k) {
  return to_pair(Extended(1.0) / Extended(k));
}

// Exactly Extended(1.0) / Extended(k) as a pair, for k nonzero; the fast
// path takes 1 <= k < 2^20.
//
// h = RN(1/k) and the remainder 1 - h k exactly (a correctly rounded
// quotient's remainder is a double): k has 20 bits at most, so with h cut
// into its top 32 bits and the other 21, both partial products are exact,
// and 1 - (top) k is exact by Sterbenz's lemma (the product lies within
// 2^-31 of 1). The remainder times h is 1/k - h with a relative error
// below 2^-51, so within 2^-42 of a 64-bit unit; and 1/k lies more than
// 2^-21 units from every halfway point of the 64-bit grid, since
// 1/k - (2m + 1) 2^(e - 64) = (2^(64 - e) - (2m + 1) k) / (k 2^(64 - e))
// and the numerator is a nonzero integer unless k is a power of two (then
// the remainder is 0). So the rounding to the grid never sees a tie, and
// 1/k never lies within half a 64-bit unit of a power of two (k < 2^20),
// so its binade is h's.
[[gnu::always_inline]] inline ExtendedPair reciprocal_pair(int k) {
  if constexpr (exact_doubles) {
    if (static_cast<unsigned>(k) - 1 < (1u << 20) - 1) [[likely]] {
      const double d = k;
      const double h = 1 / d;
      const double top = std::bit_cast<double>(std::bit_cast<std::uint64_t>(h) & ~std::uint64_t{0x1FFFFF});
      const double rem = (1 - top * d) - (h - top) * d;
      return {h, low_on_grid(h, rem * h)};
    }
  }
  return reciprocal_pair_exactly(k);
}

// The exact path of sum_pair().
[[gnu::cold, gnu::noinline]] inline ExtendedPair sum_pair_exactly(double a, double b) {
  return to_pair(Extended(a) + Extended(b));
}

// Exactly Extended(a) + Extended(b) as a pair, for finite doubles a and b
// whose sum is zero or lies in magnitude within [2^-959, 2^1023): two-sum,
// then its error rounded to the 64-bit grid, over the whole of that range.
[[gnu::always_inline]] inline ExtendedPair sum_pair(double a, double b) {
  if constexpr (exact_doubles) {
    const DD t = two_sum(a, b);
    return {t.hi, low_on_grid(t.hi, t.lo)};
  } else {
    return sum_pair_exactly(a, b);
  }
}

// The exact path of divide_to_double().
[[gnu::cold, gnu::noinline]] inline double divide_to_double_exactly(ExtendedPair a, ExtendedPair b) {
  return static_cast<double>(to_extended(a) / to_extended(b));
}

// x rounded to its top 26 bits (Veltkamp's split; |x| below 2^995).
[[gnu::always_inline]] inline double top26(double x) {
  const double t = x * (0x1p27 + 1);
  return t - (t - x);
}

// Exactly double(to_extended(a) / to_extended(b)): the quotient Q rounded to
// 64 bits, then to double.
//
// With hi parts of exponents within [-400, 400] (the rest takes the exact
// path), from one hardware division. q1, a.hi (1/b.hi) cut to its top 26
// bits (top_bits), lies within 2^-25 (1 + 2^-23) of Q, relative (the cut, the
// two roundings and the low parts), and its products with bh and bl, the
// top 26 bits of b.hi and the other 27 at most, are exact; a.hi - q1 bh is
// exact by Sterbenz's lemma (q1 bh lies within 2^-23 of a.hi).
// The residual a - q1 b, below 2^-24 |a.hi|, then loses under 2^-76 |a.hi|
// in its last three roundings, and q2, the residual times 1/b.hi (which
// lies within 2^-51 of 1/b, relative), is Q - q1 within 2^-75 |Q|. s + e =
// q1 + q2 exactly (|q1| > |q2|), so e is Q - s within 2^-75 |Q|, below the
// 2^-13 of a unit of s (at least 2^-66 |Q|) that rounds_to() allows;
// elsewhere the exact path decides.
[[gnu::always_inline]] inline double divide_to_double(ExtendedPair a, ExtendedPair b) {
  if constexpr (exact_doubles) {
    if (exponents_within(a.hi, b.hi, -400, 400)) [[likely]] {
      const double inv = 1 / b.hi;
      const double q1 = top_bits<26>(a.hi * inv);
      const double bh = top_bits<26>(b.hi), bl = b.hi - bh;
      const double q2 = (((a.hi - q1 * bh) - q1 * bl) + (a.lo - q1 * b.lo)) * inv;
      const DD s = fast_two_sum(q1, q2);
      if (rounds_to(s.hi, s.lo)) [[likely]]
        return s.hi;
    }
  }
  return divide_to_double_exactly(a, b);
}

// Exactly to_extended(a) > b. Decided by a.hi against b's double where
// they lie more than 2^-50 apart, relative (|a.lo| is at most 2^-52 |a.hi|,
// b within 2^-53 of its double), for b's double in [2^-900, 2^900]; by
// the software comparison elsewhere.
[[gnu::always_inline]] inline bool operator>(ExtendedPair a, Extended b) {
  if constexpr (exact_doubles) {
    const double bd = static_cast<double>(b);
    if (bd >= 0x1p-900 && bd <= 0x1p900) [[likely]] {
      if (a.hi > bd * (1 + 0x1p-50)) return true;
      if (a.hi < bd * (1 - 0x1p-50)) return false;
    }
  }
  return to_extended(a) > b;
}

}  // namespace NUMERIC_SOFT_ABI
}  // namespace soft

// The steps of a sweep for several runs side by side: the row sums' steps
// and the updates of L lanes at once, each lane's fast path without a
// branch (so that the lanes run two to a vector register), then one pass
// that redoes by the exact path every lane the check refused.

namespace soft {
inline namespace NUMERIC_SOFT_ABI {

// Two doubles in one vector register, and their bits: GCC's and Clang's
// vector extension (a target without such registers gets the two lanes
// one after the other). Comparisons give a lane of all ones where true.
// Only locals have these types: as a parameter or a result one would be
// passed differently on targets without vector registers.
using double_pair = double __attribute__((vector_size(16)));
using bits_pair = std::int64_t __attribute__((vector_size(16)));

// s[l] = product_sum_to_double(s[l], a, x[l]) for l < L, bit for bit.
//
// For a short factor a, product_sum_to_double's fast path on the lanes two
// at a time, without a branch: each lane its double, or a NaN where the
// path refuses it (x out of [2^-480, 2^481) in magnitude, which takes in
// zeros, infinities and NaNs, or rounds_to() refusing the sum), a value the
// fast path never gives. Then product_sum_to_double itself for a last odd
// lane and for every lane refused, which settles the exact ties and zeros.
template <int L>
[[gnu::always_inline]] inline void product_sums_to_double(double* s, double a, const double* x) {
  if constexpr (exact_doubles) {
    if (short_factor(a)) [[likely]] {
      double r[L];
      for (int l = 0; l + 1 < L; l += 2) {
        const double_pair sl = {s[l], s[l + 1]}, xl = {x[l], x[l + 1]};
        const bits_pair xb = std::bit_cast<bits_pair>(xl);
        // short_product, then two-sum, then two-sum (product_sum_to_double).
        const double_pair xt = std::bit_cast<double_pair>(xb & ~std::int64_t{0x7FF});
        const double_pair p = a * xt, e = a * (xl - xt);
        const double_pair t = sl + p, tb = t - sl, tl = (sl - (t - tb)) + (p - tb);
        const double_pair g = tl + e;
        const double_pair S = t + g, Sb = S - t, Sl = (t - (S - Sb)) + (g - Sb);
        const double_pair ax = std::bit_cast<double_pair>(xb & std::int64_t{0x7FFF'FFFF'FFFF'FFFF});
        const bits_pair ok =
            std::bit_cast<bits_pair>((ax >= 0x1p-480) & (ax < 0x1p481) & (S + Sl * (1 + 0x1p-9) == S));
        const double_pair nan = {__builtin_nan(""), __builtin_nan("")};
        const double_pair v = std::bit_cast<double_pair>((std::bit_cast<bits_pair>(S) & ok) |
                                                         (std::bit_cast<bits_pair>(nan) & ~ok));
        r[l] = v[0];
        r[l + 1] = v[1];
      }
      if constexpr (L % 2 != 0) r[L - 1] = product_sum_to_double(s[L - 1], a, x[L - 1]);
      for (int l = 0; l < L; ++l) {
        if (std::isnan(r[l])) [[unlikely]]
          r[l] = product_sum_to_double(s[l], a, x[l]);
        s[l] = r[l];
      }
      return;
    }
  }
  for (int l = 0; l < L; ++l) s[l] = product_sum_to_double(s[l], a, x[l]);
}

// What the updates' fast path needs of the factors omega[l] of L runs,
// made once per sweep: each omega's Veltkamp halves (26 bits each), 1 -
// omega == c + ce exactly (two-sum) and c's halves; ok when every omega
// has an exponent in [-30, 30].
template <int L>
struct RelaxFactors {
  double omega[L], oh[L], ol[L], c[L], ce[L], ch[L], cl[L];
  bool ok;
};

// True when v has an exponent in [-30, 30].
[[gnu::always_inline]] inline bool exponent_within_30(double v) {
  return ((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7FF) - (1023 - 30) < 61;
}

template <int L>
inline RelaxFactors<L> relax_factors(const double* omega) {
  RelaxFactors<L> f;
  f.ok = true;
  for (int l = 0; l < L; ++l) {
    const double w = omega[l];
    f.ok = f.ok && exponent_within_30(w);
    const DD c = two_sum(1, -w);
    f.omega[l] = w;
    f.oh[l] = top26(w);
    f.ol[l] = w - f.oh[l];
    f.c[l] = c.hi;
    f.ce[l] = c.lo;
    f.ch[l] = top26(c.hi);
    f.cl[l] = c.hi - f.ch[l];
  }
  return f;
}

// What it needs of a diagonal entry d, made once per row: 1/d rounded, and
// ok when d is a short factor with an exponent in [-30, 30].
struct RelaxDivisor {
  double d, inv;
  bool ok;
};

inline RelaxDivisor relax_divisor(double d) { return {d, 1 / d, short_factor(d) && exponent_within_30(d)}; }

// v[l] = double((1 - w) * x[l] + (((bj - s[l]) + d * x[l]) * w) / d) for w
// = f.omega[l], d = dv.d and l < L, each operation of the software type,
// bit for bit: relax_to_double(w, x[l], bj, s[l], d, x[l]), the update of a
// sweep, whose row value x[l] is both the previous and the current one.
//
// relax_to_double's evaluation in pairs of doubles and its check, with
// cheaper pieces. x is cut by a mask into its top 26 bits and the other 27,
// the bracket's high part too; with the 26-bit halves of omega and of c,
// and with the short d, every partial product is exact. The high product of
// each pair then differs from its rounded product by less than a factor of
// two (Sterbenz: the difference is exact), and the sums of the other
// partial products, below 2^-23 of it, err by less than 2^-74 of it. The
// quotient's first part q1 is cut to 42 bits, so that d * q1 is exact and
// so is w - d * q1 (Sterbenz); its second part errs by less than 2^-88 of
// the quotient. Every other rounding of the path errs by less than 2^-74
// of the sum m of the magnitudes (2^-1075 where a value falls subnormal):
// together below 2^-70 m, as far under the check's D = 2^-62 (m + |vh|) as
// the pairs of relax_to_double are. A lane the check refuses is a NaN after
// the first loop (the checked value never is) and takes relax_twice().
template <int L>
[[gnu::always_inline]] inline void relax_lanes(double* v, const RelaxFactors<L>& f, const double* x,
                                               double bj, const double* s, const RelaxDivisor& dv) {
  const double d = dv.d;
  if constexpr (exact_doubles) {
    if (f.ok & dv.ok) [[likely]] {
      const double inv = dv.inv;
      for (int l = 0; l < L; ++l) {
        const double xh = top_bits<26>(x[l]), xl = x[l] - xh;
        const DD b1 = two_sum(bj, -s[l]);
        // The bracket (bj - s) + d * x, with d * x == p + pl exactly.
        const double p = d * xh, pl = d * xl;
        const DD br = two_sum(b1.hi, p);
        const double brl = br.lo + (b1.lo + pl);
        // Times omega: w + wl.
        const double bh = top_bits<26>(br.hi), bl = br.hi - bh;
        const double w = br.hi * f.omega[l];
        const double wl =
            (((bh * f.oh[l] - w) + (bh * f.ol[l] + bl * f.oh[l])) + bl * f.ol[l]) + brl * f.omega[l];
        // Divided by d: q1 + q2.
        const double q1 = top_bits<42>(w * inv);
        const double q2 = ((w - d * q1) + wl) * inv;
        // (1 - omega) * x: u + ul.
        const double u = f.c[l] * x[l];
        const double ul =
            (((f.ch[l] * xh - u) + (f.ch[l] * xl + f.cl[l] * xh)) + f.cl[l] * xl) + f.ce[l] * x[l];
        const DD v0 = two_sum(u, q1);
        const DD vs = two_sum(v0.hi, v0.lo + (ul + q2));
        const double m = 2 * std::fabs(u) + (std::fabs(b1.hi) + std::fabs(p) + 3 * std::fabs(br.hi)) *
                                                std::fabs(f.omega[l] * inv) * (1 + 0x1p-40);
        const double bound = 0x1p-62 * (m + std::fabs(vs.hi));
        const double av = std::fabs(vs.hi);
        const bool ok = (av >= 0x1p-900) & (av <= 0x1p900) & (vs.hi + (vs.lo + bound) == vs.hi) &
                        (vs.hi + (vs.lo - bound) == vs.hi);
        v[l] = ok ? vs.hi : __builtin_nan("");
      }
      for (int l = 0; l < L; ++l) {
        if (std::isnan(v[l])) [[unlikely]]
          v[l] = relax_twice(f.omega[l], x[l], bj, s[l], d, x[l]);
      }
      return;
    }
  }
  for (int l = 0; l < L; ++l) v[l] = relax_twice(f.omega[l], x[l], bj, s[l], d, x[l]);
}

}  // namespace NUMERIC_SOFT_ABI
}  // namespace soft
