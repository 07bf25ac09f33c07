// div_mul_to_double's fast path (pairs of doubles) against its rule
// a / b * p, rounded to 64 bits twice and then to double: by the
// x87 unit where there is one, else by soft::Extended itself. The operands
// aim at each hand-over to the software type: quotients near a halfway
// point of the 64-bit grid, near the edges of a binade, exact quotients
// whose product with p is a tie of the rounding to double, the ends of the
// exponent range the pairs take, zeros, infinities and NaNs.
//
// NUMERIC_DIFF_CASES sets the number of random cases (by default the
// build's NUMERIC_FUSED_CASES: 10^7 in the reference build).
#include "interpolation/div_mul.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/tests/differential.h"
#include "common/tests/result_class.h"

namespace {

using namespace result_class;

constexpr bool x87_reference = NUMERIC_HAVE_X87;

// The rule, on the x87 unit at 64-bit precision or in the software type.
double reference(Extended a, Extended b, double p) {
  return interp::div_mul_rule<differential::unit>(differential::to_unit(a), differential::to_unit(b), p);
}

long cases() { return differential::cases(NUMERIC_FUSED_CASES); }

// A NaN is a NaN, whatever its sign and payload.
bool same_double(double s, double h) {
  if (std::isnan(s) || std::isnan(h)) return std::isnan(s) && std::isnan(h);
  return std::memcmp(&s, &h, sizeof s) == 0;
}

double random_double(Rng& r, int lo, int span) {
  const double m = static_cast<double>(static_cast<std::int64_t>(random_sig(r) >> 11)) * 0x1p-52;
  return std::ldexp(r.below(2) ? -m : m, lo + r.below(span));
}

struct Case {
  Extended a, b;
  double p;
};

// The exponents the fast path takes end at +-div_mul_emax: around both ends.
int edge_exponent(Rng& r) {
  const int e = interp::div_mul_emax - 2 + r.below(5);
  return r.below(2) ? e : -e;
}

Case draw(Rng& r) {
  const bool na = r.below(2), nb = r.below(2);
  switch (r.below(10)) {
    case 0: {  // random, exponents across the range the pairs take and past
               // it, or over the doubles' whole range and beyond
      const int lo = r.below(2) ? -330 : -1100, hi = r.below(2) ? -320 : -1080;
      return {make(na, lo + r.below(-2 * lo + 1), random_sig(r)),
              make(nb, lo + r.below(-2 * lo + 1), random_sig(r)), random_double(r, hi, -2 * hi + 1)};
    }
#ifdef __SIZEOF_INT128__
    case 1: {  // the quotient within 1/b of a halfway point of the 64-bit grid
      const Pair q = quotient_near_tie(r, 0, r.below(2));
      const int e = -40 + r.below(80);
      return {make(na, e, q.a.significand()), make(nb, e - r.below(2), q.b.significand()),
              random_double(r, -40, 80)};
    }
#endif
    case 2: {  // b a power of two: the quotient is a exactly; p a small odd
               // integer makes the product's 64-bit rounding a tie at times,
               // and a's low bits 0x400 make the rounding to double one
      std::uint64_t sa = random_sig(r);
      if (r.below(2)) sa = (sa & ~std::uint64_t{0x7FF}) | (0x3FF + r.below(3));
      const double p =
          std::ldexp(static_cast<double>(r.below(2) ? 1 : 2 * r.below(2048) + 1), -20 + r.below(40));
      return {make(na, -60 + r.below(120), sa), make(nb, -60 + r.below(120), std::uint64_t{1} << 63),
              r.below(2) ? -p : p};
    }
    case 3: {  // a/b within a few 64-bit units of 1 or 2^-1, on either
               // side: q1 on a binade's edge, where the grid changes
      const std::uint64_t sb = random_sig(r);
      // or so far that q1 may fall on the other side (the quotient's
      // rounding error shows in the product's only then, at times)
      const int dist = r.below(2) ? 16 : 4096;
      const int d = r.below(2) ? 1 + r.below(dist) : -1 - r.below(dist);
      std::uint64_t sa = sb + static_cast<std::uint64_t>(d);  // modulo 2^64
      if ((d > 0 && sa < sb) || (d < 0 && sa >> 63 == 0)) sa = sb;
      const int e = -50 + r.below(100);
      return {make(na, e, sa), make(nb, e - r.below(2), sb), random_double(r, -60, 120)};
    }
    case 4: {  // a few bits each: exact quotients and products
      const std::uint64_t sa = (std::uint64_t{1} << 63) | static_cast<std::uint64_t>(r.below(1 << 12)) << 51;
      const std::uint64_t sb = (std::uint64_t{1} << 63) | static_cast<std::uint64_t>(r.below(8)) << 60;
      const double p = std::ldexp(static_cast<double>(1 + r.below(1 << 20)), -r.below(60));
      return {make(na, -20 + r.below(40), sa), make(nb, -20 + r.below(40), sb), r.below(2) ? -p : p};
    }
    case 5: {  // p at the ends of the range the pairs take, and the specials
      constexpr double specials[] = {0.0, -0.0, HUGE_VAL, -HUGE_VAL, NAN, DBL_MAX, DBL_MIN, DBL_TRUE_MIN};
      double p = r.below(4) == 0 ? specials[r.below(8)]
                                 : std::ldexp(random_double(r, 0, 1), edge_exponent(r) + r.below(2));
      if (r.below(2)) p = -p;
      return {make(na, -20 + r.below(40), random_sig(r)), make(nb, -20 + r.below(40), random_sig(r)), p};
    }
    case 6:  // a and b at the ends of the range: the quotient and the
             // product at the ends of theirs
      return {make(na, edge_exponent(r), random_sig(r)), make(nb, edge_exponent(r), random_sig(r)),
              random_double(r, -300, 601)};
    case 7:
    case 8: {  // p past the range a and b take, up to the largest doubles:
               // the product within a few units of the largest double (the
               // halfway point above it, where the result overflows, and
               // past it) or of a binade's edge; or
               // p a power of two, the product a's quotient scaled exactly
      const Extended a = make(na, -300 + r.below(601), random_sig(r)),
                     b = make(nb, -300 + r.below(601), random_sig(r));
      const double q = std::fabs(static_cast<double>(a / b));
      constexpr double edges[] = {DBL_MAX, 0x1p1023, 0x1.8p1023};
      double p =
          edges[r.below(3)] / q * (1 + std::ldexp(static_cast<double>(r.below(65)) - 32, -52 - r.below(8)));
      if (r.below(4) == 0) p = std::ldexp(1.0, 301 + r.below(722));
      return {a, b, r.below(2) ? -p : p};
    }
    default: {  // zeros, infinities, NaNs, and values far outside the range
      const Extended specials[] = {Extended(0.0),
                                   Extended(-0.0),
                                   Extended(HUGE_VAL),
                                   Extended(NAN),
                                   make(false, 9000, random_sig(r)),
                                   make(true, -9000, random_sig(r)),
                                   make(false, 1, random_sig(r))};
      constexpr double ps[] = {0.0, -0.0, HUGE_VAL, -HUGE_VAL, NAN};
      return {specials[r.below(7)], specials[r.below(7)],
              r.below(2) ? random_double(r, -10, 20) : ps[r.below(5)]};
    }
  }
}

std::string show(const Case& c, double got, double want) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "%c%016llx*2^%d / %c%016llx*2^%d * %a: %a, want %a", c.a.sign() ? '-' : '+',
                static_cast<unsigned long long>(c.a.significand()), c.a.exponent(), c.b.sign() ? '-' : '+',
                static_cast<unsigned long long>(c.b.significand()), c.b.exponent(), c.p, got, want);
  return buf;
}

TEST(DivMul, AgainstTheDefiningExpression) {
  if (!x87_reference) std::puts("no x87 unit: the reference is soft::Extended's own expression");
  Rng r{0xD1u};
  const long n = cases();
  long bad = 0;
  std::string first;
  for (long i = 0; i < n; ++i) {
    const Case c = draw(r);
    const double got = interp::div_mul_soft(c.a, c.b, c.p);
    const double want = reference(c.a, c.b, c.p);
    if (!same_double(got, want) && bad++ == 0) first = show(c, got, want);
  }
  EXPECT_EQ(bad, 0) << first;
}

// Each guard of the pairs, just inside and just outside its bound: the
// exponents of a and b (+-300), |p| (2^-300), the zero shortcut's, the
// rounding check's margin. Every case gives the rule's double; `fast` says
// whether the pairs decide it (outside the bounds they must hand it over,
// even where their result would happen to be right). The cases marked
// "found" are ones a random search turned up when that guard was dropped.
TEST(DivMul, GuardsInsideAndOutside) {
  constexpr std::uint64_t m = 0xC77BC0FD7120064Bu;  // a significand of no pattern
  const Extended one(1.0), inf(HUGE_VAL), zero(0.0);
  struct Row {
    const char* what;
    Extended a, b;
    double p;
    bool fast;
  };
  const Row rows[] = {
      {"a at 2^300", make(false, 300, m), make(false, 3, m - 12345), 0.75, true},
      {"a at 2^301", make(false, 301, m), make(false, 3, m - 12345), 0.75, false},
      {"a at 2^-300", make(true, -300, m), make(false, 3, m - 12345), 0.75, true},
      {"a at 2^-301", make(true, -301, m), make(false, 3, m - 12345), 0.75, false},
      {"b at 2^300", make(false, 2, m), make(false, 300, m - 12345), 0.75, true},
      {"b at 2^301", make(false, 2, m), make(false, 301, m - 12345), 0.75, false},
      {"b at 2^-300", make(false, 2, m), make(true, -300, m - 12345), 0.75, true},
      {"b at 2^-301", make(false, 2, m), make(true, -301, m - 12345), 0.75, false},
      {"p = 2^-300", make(false, 2, m), make(false, 3, m - 12345), 0x1p-300, true},
      {"p just below 2^-300", make(false, 2, m), make(false, 3, m - 12345), 0x1.fffffffffffffp-301, false},
      {"p = -2^-300", make(false, 2, m), make(false, 3, m - 12345), -0x1p-300, true},
      {"p = 0", make(false, 2, m), make(false, 3, m - 12345), 0.0, true},
      {"p = -0, a and b at the ends", make(true, -300, m), make(false, 300, m), -0.0, true},
      // found: a and b far outside, the quotient or the product out of the
      // pairs' reach
      {"found: a at 2^-1093", make(true, -1093, 0xFFFFFFFFFFFFF800u), make(true, 524, 0x8000000000200000u),
       0x1.fffffffffcp+179, false},
      {"found: a at 2^-1063", make(false, -1063, 0xC77BC0FD7120064Bu), make(true, 885, 0xBF4822F6CA271850u),
       -0x1.000088024p-188, false},
      {"found: b at 2^-1083", make(true, 484, 0x940B7C4EF603FAE5u), make(true, -1083, 0x80000000770FC342u),
       0x1.efe6d37c394p+367, false},
      {"found: b at 2^1049", make(false, -486, 0xFFFFFFFFFFFFFFF2u), make(false, 1049, 0xAC256A2A4C000000u),
       -0x1.00004p+134, false},
      // found: a small p, the product subnormal, rounded twice by the rule
      {"found: p 2^-830", make(true, -263, 0x8000042000000000u), make(false, -65, 0xFFFFFFFFFFD8F962u),
       0x1.f319aebde46f6p-830, false},
      {"found: p the least subnormal", make(false, 7, 0xFFFFFFFFFFFFE000u),
       make(false, -17, 0x881EF860ACA3571Cu), -0x0.0000000000001p-1022, false},
      {"found: p 2^-1022", make(false, -13, 0xE163DD0736124E53u), make(true, -15, 0xC000000000000000u),
       0x1p-1022, false},
      // p = 0 against an infinite or undefined quotient: a NaN, not a zero
      {"inf / 1 * 0", inf, one, 0.0, false},
      {"1 / 0 * 0", one, zero, 0.0, false},
      {"0 / 0 * 0", zero, zero, -0.0, false},
      // found: the product within the check's margin of a halfway point,
      // the 64-bit roundings deciding its side
      {"found: margin, near the largest double", make(false, 68, 0x8000001000000000u),
       make(false, -296, 0xFFFFFFFFFF800000u), 0x1.ffffffbffeffep+659, false},
      {"found: margin, a and b at 2^300", make(false, 300, 0x8000040900000000u),
       make(false, 300, 0x8000000000000080u), -0x1.000000800004p-220, false},
      {"found: margin, p near 2^-297", make(false, 5, 0x8000000000004000u),
       make(true, -17, 0xFFFFFFFFFC000000u), 0x1.ffffffffffff9p-297, false},
      {"found: margin, near 2^26", make(false, -31, 0xB2AA14ECA27F0780u),
       make(true, -32, 0x8074EE6578466B13u), 0x1.fffff8954e91dp+24, false},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(same_double(interp::div_mul_soft(c.a, c.b, c.p), reference(c.a, c.b, c.p)))
        << show({c.a, c.b, c.p}, interp::div_mul_soft(c.a, c.b, c.p), reference(c.a, c.b, c.p));
    if constexpr (soft::exact_doubles) {
      const interp::Numerator a(c.a);
      EXPECT_EQ(!std::isnan(interp::div_mul_step(a.hi, a.lo, interp::Divisor(c.b), c.p)), c.fast);
    }
  }
}

// A difference x - t of two doubles as the program's numerators are: near
// the ends of the range the pairs take (|x - t| about 2^-299 and 2^299),
// exact cancellation to zero, a few units apart (the 64-bit rounding of
// the two-sum's error at a tie or near one), t far below x, binade edges,
// and past the doubles' range.
struct Difference {
  double x, t;
};

Difference draw_difference(Rng& r) {
  const double x = random_double(r, -8, 16);
  switch (r.below(7)) {
    case 0: {  // |x - t| near 2^-299 or 2^299, on either side
      const int e = r.below(2) ? -299 + r.below(3) - 1 : 299 + r.below(3) - 1;
      const double t = random_double(r, e, 1);
      return {r.below(2) ? t + std::ldexp(t, -r.below(60)) : t, -t};
    }
    case 1:  // zero, of either sign
      return r.below(2) ? Difference{x, x} : Difference{-0.0, r.below(2) ? 0.0 : -0.0};
    case 2: {  // t a few units from x, or a power of two away: the error's
               // 64-bit rounding at and near its ties
      const double t = std::nextafter(x, r.below(2) ? HUGE_VAL : -HUGE_VAL);
      return {x, r.below(2) ? t : std::ldexp(std::copysign(1.0, x), std::ilogb(x) + r.below(3) - 1)};
    }
    case 3:  // t far below x: the error's bits far below the 64-bit grid
      return {x, random_double(r, -60 - r.below(40), 40)};
    case 4: {  // infinities, NaNs, the largest doubles
      constexpr double specials[] = {HUGE_VAL, -HUGE_VAL, NAN, DBL_MAX, -DBL_MAX, DBL_TRUE_MIN};
      return {specials[r.below(6)], r.below(2) ? x : specials[r.below(6)]};
    }
    case 5: {  // x and t far from 1, a few units apart or of either sign:
               // differences far outside the range, down to the subnormals
      const double u = random_double(r, r.below(2) ? -1074 : 300, 774);
      return {u, r.below(2) ? std::nextafter(u, r.below(2) ? HUGE_VAL : -HUGE_VAL) : -u};
    }
    default:
      return {x, random_double(r, -8, 16)};
  }
}

// The batch form (the divisor prepared once, the steps over arrays, then
// the failed ones by the software type): the same doubles as the
// expression one by one, for every count up to the program's 32 and
// one more, numerators set as values and as differences of doubles, p
// left as it was and the entries past the count untouched. A batch for
// each hundred random cases: 10^5 batches in the reference build.
TEST(DivMul, BatchAsOneByOne) {
  Rng r{0xBA7u};
  constexpr int most = 33;
  const long n = cases() / 100;
  for (long i = 0; i < n; ++i) {
    const int m = static_cast<int>(i % (most + 1));
    interp::Numerators<most> a;
    Extended v[most];
    double p[most], p0[most], out[most + 1], want[most];
    const Extended b = draw(r).b;
    for (int k = 0; k < m; ++k) {
      const Case c = draw(r);
      if (r.below(2)) {
        v[k] = c.a;
        a.set(k, c.a);
      } else {
        const Difference d = draw_difference(r);
        v[k] = Extended(d.x) - Extended(d.t);
        a.set(k, d.x, d.t);
      }
      p[k] = p0[k] = c.p;
      want[k] = reference(v[k], b, p[k]);
    }
    out[m] = 0.5;
    interp::div_mul_soft(a, interp::Divisor(b), p, out, m);
    for (int k = 0; k < m; ++k) {
      ASSERT_TRUE(same_double(out[k], want[k]))
          << "m = " << m << ", k = " << k << ": " << show({v[k], b, p[k]}, out[k], want[k]);
      ASSERT_TRUE(same_double(p[k], p0[k]));
      ASSERT_TRUE(v[k].is_nan() ? a.value(k).is_nan()
                                : a.value(k) == v[k] && a.value(k).sign() == v[k].sign())
          << k;
    }
    ASSERT_EQ(out[m], 0.5) << m;
  }
}

}  // namespace
