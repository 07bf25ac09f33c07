// The term's operations on exact pairs (reciprocal_pair, sum_pair,
// divide_to_double, the comparison) against the x87 unit evaluating their
// rules in long double, or, without one, against the same rules in
// soft::Extended. Operands are drawn to reach each fast
// path's hand-over to its exact path: results beside the halfway points of
// both roundings, exact ties, exact quotients, sums just below a power of
// two, cancellation, and the ends of the exponent ranges.
//
// NUMERIC_DIFF_CASES sets the number of random cases per operation (by
// default the build's NUMERIC_FUSED_CASES: 10^7 in the reference build).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/arith/x87_word.h"
#include "common/tests/differential.h"
#include "common/tests/result_class.h"
#include "series/term.h"

namespace {

using namespace result_class;
using soft::ExtendedPair;

using series::operator>;

long cases() { return differential::cases(NUMERIC_FUSED_CASES); }

// The failing cases of a test: how many, and the first one's description.
struct Mismatches {
  long count = 0;
  std::string first;
  void add(const std::string& what) {
    if (count++ == 0) first = what;
  }
};

// The reference: the rules on the x87 unit where there is one, in
// soft::Extended elsewhere. Ref holds a value of the format.
using Ref = differential::unit;
Ref ref(double d) { return Ref(d); }
#if NUMERIC_HAVE_X87
// 64-bit precision, rounding to nearest (the control word of Windows
// rounds to 53 bits).
void set_x87() { x87::use_64_bits(); }
#else
void set_x87() {}
#endif

// The pair's value, exactly: hi + lo in the reference type, and a check that
// nothing was rounded there (the difference then gives lo back exactly).
bool exact_value(ExtendedPair p, Ref& v) {
  v = p.lo == 0 ? ref(p.hi) : ref(p.hi) + ref(p.lo);  // -0 keeps its sign
  return v - ref(p.hi) == ref(p.lo);
}

std::string show(ExtendedPair p) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "{%a, %a}", p.hi, p.lo);
  return buf;
}

// The invariant of the pair: |lo| at most 2^-52 |hi|.
bool well_formed(ExtendedPair p) { return std::fabs(p.lo) <= 0x1p-52 * std::fabs(p.hi); }

// A double with a random significand of `bits` bits (its lowest one set)
// and exponent e, of either sign.
double random_double(Rng& r, int e, int bits = 53) {
  const std::uint64_t m = (r.next() >> (64 - bits)) | std::uint64_t{1} << (bits - 1) | 1;
  return std::ldexp(r.below(2) ? -static_cast<double>(m) : static_cast<double>(m), e - bits + 1);
}

// A pair of the value v (finite, exponent within the doubles' range): its
// top 53 bits and the rest, the nearest double and the (signed) rest, or
// the double above the top 53 bits and a negative rest.
ExtendedPair pair_of(Rng& r, Extended v) {
  const ExtendedPair p = soft::to_pair(v);
  switch (r.below(3)) {
    case 0:
      return p;
    case 1: {
      const soft::DD n = soft::fast_two_sum(p.hi, p.lo);
      return {n.hi, n.lo};
    }
    default: {
      if (p.lo == 0) return p;
      const double up = std::nextafter(p.hi, 2 * p.hi);
      return {up, p.lo - (up - p.hi)};
    }
  }
}

// A 64-bit value with its leading bit at 2^e whose low 11 bits (the cut of
// the rounding to double) are a halfway point, or within a few units of
// one, or random.
Extended near_halfway(Rng& r, int e) {
  std::uint64_t sig = random_sig(r) & ~std::uint64_t{0x7FF};
  switch (r.below(3)) {
    case 0:
      sig |= 0x400;
      break;
    case 1:
      sig |= 0x3FC + r.below(9);
      break;
    default:
      sig |= r.next() & 0x7FF;
  }
  return make(r.below(2), e, sig);
}

TEST(ExtendedPair, ReciprocalOfEverySmallK) {
  set_x87();
  // Every k of the fast path, then its ends and beyond them (exact path).
  Mismatches bad;
  auto check = [&](int k) {
    const ExtendedPair p = series::reciprocal_pair(k);
    Ref v;
    const bool ok = exact_value(p, v) && v == series::reciprocal_rule<Ref>(k) && well_formed(p);
    if (!ok) bad.add("1/" + std::to_string(k) + ": " + show(p));
  };
  for (int k = 1; k < 1 << 20; ++k) check(k);
  for (int k :
       {-1, -3, -(1 << 20) + 1, 1 << 20, (1 << 20) + 1, 3 << 20, 1000000007, 2147483647, -2147483647 - 1})
    check(k);
  EXPECT_EQ(bad.count, 0) << bad.first;
}

// Operands for sum_pair: sums that need no rounding, sums whose bits below
// the 64th are a tie, one unit off it or random, sums just below a power
// of two (the finer grid), cancellation, and sums at the ends of the fast
// path's range and of the function's domain.
std::pair<double, double> sum_operands(Rng& r) {
  const int kind = r.below(8);
  const int e = kind == 6 ? (r.below(2) ? -958 + r.below(70) : 960 + r.below(62)) : -60 + r.below(120);
  double a = random_double(r, e);
  double b;
  switch (kind) {
    case 0:
    case 1: {
      // b's bits reach 2^(e - 63 - c): c = 1 puts a tie or its neighbours
      // at the 64-bit cut when b ends just there.
      const int c = 1 + r.below(3);
      const int bits = 1 + r.below(53);
      b = random_double(r, e - 63 - c + bits - 1 - r.below(12), bits);
      break;
    }
    case 2:  // a power of two and a little: just below it (mostly), or above
      a = std::ldexp(r.below(2) ? 1.0 : -1.0, e);
      b = (r.below(4) ? -1 : 1) * std::copysign(random_double(r, e - 54 - r.below(20), 1 + r.below(53)), a);
      break;
    case 3:  // cancellation, to zero at times
      b = r.below(4) == 0 ? -a : -a * (1 + std::ldexp(static_cast<double>(r.below(1 << 20)), -52));
      break;
    case 4:  // anywhere below a
      b = random_double(r, e - r.below(120));
      break;
    case 5:  // short operands: exact sums
      a = random_double(r, e, 1 + r.below(20));
      b = random_double(r, e - r.below(40), 1 + r.below(20));
      break;
    default:
      b = random_double(r, e - r.below(80));
  }
  if (r.below(2)) std::swap(a, b);
  return {a, b};
}

TEST(ExtendedPair, SumAgainstTheUnit) {
  set_x87();
  Rng r{0x5A11u};
  Mismatches bad;
  const long n = cases();
  for (long i = 0; i < n; ++i) {
    const auto [a, b] = sum_operands(r);
    // The domain: a zero sum, or one within [2^-959, 2^1023).
    const double s = a + b;
    if (s != 0 && !(std::fabs(s) >= 0x1p-958 && std::fabs(s) < 0x1p1022)) continue;
    const ExtendedPair p = series::sum_pair(a, b);
    Ref v;
    const Ref want = series::sum_rule<Ref>(a, b);
    const bool ok = exact_value(p, v) && v == want &&
                    std::signbit(p.hi) == std::signbit(static_cast<double>(want)) && well_formed(p);
    if (!ok) {
      char buf[120];
      std::snprintf(buf, sizeof buf, "%a + %a: ", a, b);
      bad.add(buf + show(p));
    }
  }
  EXPECT_EQ(bad.count, 0) << bad.first;
}

// Named sums at the hand-overs, each against the reference.
TEST(ExtendedPair, SumEdges) {
  set_x87();
  const struct {
    double a, b;
  } cases[] = {
      {1, 0x1p-64},                 // a tie at the 64-bit cut: to even, down
      {1 + 0x1p-52, 0x1p-64},       // still even below: down
      {1, 0x3p-64},                 // a tie, up to even
      {1, -0x1p-65},                // below a power of two, a tie of the finer grid
      {1, -0x3p-66},                // below it: one grid up gives 1
      {-1, 0x1p-66},                // the same, negative
      {0x1p-900, 0x1p-970},         // the lowest exponent of the fast path
      {0x1p-901, 0x1p-970},         // below it
      {0x1p1000, 0x1p936},          // the highest
      {0x1p1001, 0x1p937},          // above it
      {0.5, -0.5},                  // +0
      {-0.0, -0.0},                 // -0
      {0x1.0000000000001p0, -1.0},  // cancellation to one unit
      {1000000.0, 1.4142135623730951},
  };
  for (const auto& c : cases) {
    const ExtendedPair p = series::sum_pair(c.a, c.b);
    Ref v;
    EXPECT_TRUE(exact_value(p, v) && v == series::sum_rule<Ref>(c.a, c.b) && well_formed(p))
        << c.a << " + " << c.b << ": " << show(p);
    EXPECT_EQ(std::signbit(p.hi), std::signbit(static_cast<double>(series::sum_rule<Ref>(c.a, c.b))))
        << c.a << " + " << c.b;
  }
}

// Quotients for divide_to_double: b any value; a = q b rounded to 64 bits
// for a q beside a halfway point of the rounding to double (so the 64-bit
// quotient lands on it, or a unit or a fraction off), or a and b of few
// bits, so that the quotient is exact, a tie of one rounding or the other;
// exponents at the ends of the fast path's range and beyond; zeros.
std::pair<ExtendedPair, ExtendedPair> quotient_operands(Rng& r) {
  const int range = r.below(8) == 0 ? 396 + r.below(10) : 60;
  const int eb = r.below(2 * range + 1) - range;
  int eq = r.below(121) - 60;
  if (eq + eb > 1000 || eq + eb < -958) eq = -eb;
  Extended a, b;
  switch (r.below(4)) {
    case 0:
    case 1:
      b = make(r.below(2), eb, random_sig(r));
      a = near_halfway(r, eq) * b;
      break;
    case 2: {
      // q of up to 54 bits (a tie of the rounding to double at 54), b of up
      // to 10: their product is exact.
      const int qbits = 40 + r.below(15), bbits = 1 + r.below(10);
      const std::uint64_t q = (r.next() >> (64 - qbits)) | std::uint64_t{1} << (qbits - 1) | 1;
      const std::uint64_t m = (r.next() >> (64 - bbits)) | std::uint64_t{1} << (bbits - 1);
      b = make(r.below(2), eb, m << (64 - bbits));
      a = make(false, eq, q << (64 - qbits)) * b;
      break;
    }
    default:
      a = make(r.below(2), eq + eb, random_sig(r));
      b = make(r.below(2), eb, random_sig(r));
  }
  if (r.below(64) == 0) a = Extended(r.below(2) ? 0.0 : -0.0);
  return {pair_of(r, a), pair_of(r, b)};
}

bool same_double(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

TEST(ExtendedPair, QuotientAgainstTheUnit) {
  set_x87();
  Rng r{0xD1F1u};
  Mismatches bad;
  const long n = cases();
  for (long i = 0; i < n; ++i) {
    const auto [a, b] = quotient_operands(r);
    Ref va, vb;
    if (!exact_value(a, va) || !exact_value(b, vb)) {
      ADD_FAILURE() << "operands " << show(a) << " " << show(b);
      return;
    }
    const double got = series::divide_to_double(a, b);
    const double want = series::quotient_rule(va, vb);
    if (!same_double(got, want)) bad.add(show(a) + " / " + show(b));
  }
  EXPECT_EQ(bad.count, 0) << bad.first;
}

// Named quotients at the hand-overs.
TEST(ExtendedPair, QuotientEdges) {
  set_x87();
  const Extended third = Extended(1.0) / Extended(3.0);
  // 1 + 2^-53 + 2^-63 and 1 + 2^-53: the first rounds to 64 bits above the
  // halfway point, the second is on it (to even: 1).
  const Extended above = make(false, 0, 0x8000000000000401u), tie = make(false, 0, 0x8000000000000400u);
  const struct {
    Extended a, b;
  } cases[] = {
      {above, Extended(1.0)},
      {tie, Extended(1.0)},
      {-tie, Extended(1.0)},
      {tie * Extended(3.0), Extended(3.0)},
      {Extended(1.0), Extended(3.0)},
      {third, Extended(7.0)},
      {Extended(0x1p400), Extended(3.0)},   // the top of the fast path's range
      {Extended(0x1p401), Extended(3.0)},   // above it
      {Extended(3.0), Extended(0x1p-401)},  // a divisor below it
      // Divisors near 2^1022 and 2^972 whose quotients fall subnormal, the
      // 64-bit quotient on a halfway point of the subnormals' grid: the
      // rule rounds twice, to even, where one rounding goes the other way.
      {Extended(1.0), Extended(0x1.2882ee1b1012fp+1022)},
      {Extended(1.0), Extended(0x1.71ec17ad03ca9p+1022)},
      {Extended(1.0), Extended(0x1.97fb25b016985p+1022)},
      {Extended(1.0), Extended(0x1.e545db1a0b33ap+1022)},
      {Extended(1.0), Extended(0x1.38eb297958383p+1022)},
      {Extended(1.0), Extended(0x1.1db11c1481f54p+1022)},
      {Extended(0x1p-51), Extended(0x1.f9e6a7c5f2f2ep+972)},
      {Extended(0x1p-51), Extended(0x1.a2d83a3dc1819p+972)},
      {Extended(0x1p-51), Extended(0x1.954196a073d8bp+972)},
      {Extended(0x1p-51), Extended(0x1.0095cea998af8p+972)},
      {Extended(0x1p-51), Extended(0x1.d67ec0d90596p+972)},
      {Extended(0x1p-51), Extended(0x1.6e0aa2b99fa8cp+972)},
      {Extended(0.0), Extended(5.0)},
      {Extended(-0.0), Extended(5.0)},
  };
  for (const auto& c : cases) {
    const ExtendedPair a = soft::to_pair(c.a), b = soft::to_pair(c.b);
    Ref va, vb;
    ASSERT_TRUE(exact_value(a, va) && exact_value(b, vb));
    EXPECT_TRUE(same_double(series::divide_to_double(a, b), series::quotient_rule(va, vb)))
        << show(a) << " / " << show(b);
  }
}

// The comparison with an extended value: pairs one 64-bit unit or less
// from it on either side, equal ones, and values far off.
TEST(ExtendedPair, GreaterAgainstTheUnit) {
  set_x87();
  Rng r{0xC0Bu};
  Mismatches bad;
  const long n = cases() / 4;
  for (long i = 0; i < n; ++i) {
    const int e = r.below(8) == 0 ? (r.below(2) ? -905 + r.below(10) : 895 + r.below(10)) : r.below(121) - 60;
    // b beside a halfway point between doubles half the time, where a one
    // unit off has another nearest double.
    const Extended b = r.below(2) ? near_halfway(r, e) : make(r.below(4) == 0, e, random_sig(r));
    Extended a = b;
    switch (r.below(4)) {
      case 0:
        break;
      case 1:  // a 64-bit unit, or a few, away
        a = make(b.sign(), b.exponent(), b.significand() + r.below(5) - 2);
        break;
      case 2:  // a few double units away
        a = make(b.sign(), b.exponent(),
                 b.significand() + ((static_cast<std::uint64_t>(r.below(9)) - 4) << 11));
        break;
      default:
        a = make(r.below(2), e + r.below(5) - 2, random_sig(r));
    }
    if (a.is_zero() || a.exponent() < soft::split_emin) continue;
    const ExtendedPair p = pair_of(r, a);
    Ref va;
    if (!exact_value(p, va)) {
      ADD_FAILURE() << show(p);
      return;
    }
    // The reference: both values in the reference type.
    Ref rb;
    exact_value(soft::to_pair(b), rb);
    if ((p > b) != (va > rb)) bad.add(show(p));
  }
  EXPECT_EQ(bad.count, 0) << bad.first;
}

}  // namespace
