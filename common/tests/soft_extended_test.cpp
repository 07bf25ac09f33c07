// soft::Extended against the x87 unit: every operation and the rounding to
// double on random operands built to reach the hard cases, and a named table
// of edge cases. Then cases chosen by the class of their result, against the
// exact result rounded by the book (and the unit, where there is one).
// Without an x87 unit only the hardware-free checks run.
//
// NUMERIC_DIFF_CASES sets the number of random cases per operation (10^7 by
// default); large runs are spread over at most four threads.
#include "common/arith/soft_extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "common/arith/x87_word.h"
#include "common/tests/result_class.h"

#if NUMERIC_HAVE_THREADS
#include <thread>
#endif

namespace {

using namespace result_class;

// The bits of a value as the x87 format stores them: sign, biased exponent, significand.
struct Bits {
  std::uint16_t se;
  std::uint64_t sig;
  bool operator==(const Bits&) const = default;
};

Bits bits_of(Extended v) {
  const std::uint16_t s = v.sign() ? 0x8000 : 0;
  if (v.is_nan()) return {static_cast<std::uint16_t>(s | 0x7FFF), 0xC000000000000000u};
  if (v.is_inf()) return {static_cast<std::uint16_t>(s | 0x7FFF), 0x8000000000000000u};
  if (v.is_zero()) return {s, 0};
  if (v.exponent() < Extended::emin)  // denormal: exponent field 0, value sig * 2^(emin - 63)
    return {s, v.significand() >> (Extended::emin - v.exponent())};
  return {static_cast<std::uint16_t>(s | (v.exponent() + 16383)), v.significand()};
}

std::string show(Bits b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04x:%016llx", b.se, static_cast<unsigned long long>(b.sig));
  return buf;
}

std::string show(Extended v) { return show(bits_of(v)); }

// Two doubles for sum_to_double. Mostly a and b with b about half a unit
// of a (or of the binade below a power of two), so that the exact sum lies
// beside a halfway point between two doubles: off it by a random amount on
// a random bit scale, from far beyond half a 64-bit unit down to it and to
// the point itself, where the two roundings part. Otherwise operands far
// apart or close together, nearly cancelling, at the ends of the range,
// zeros, infinities and NaNs.
std::pair<double, double> sum_operands(Rng& r) {
  const auto sig53 = [&] { return static_cast<double>((r.next() >> 11) | std::uint64_t{1} << 52); };
  int ea;
  switch (r.below(8)) {
    case 0:
      ea = 1013 + r.below(11);  // sums that overflow, or nearly
      break;
    case 1:
      ea = -1022 + r.below(120);  // b subnormal or nearly
      break;
    default:
      ea = r.below(200) - 100;
  }
  // a = A * 2^(ea - 52) with 53 bits in A; one in four a power of two, one
  // in sixteen the largest significand.
  double a = r.below(4) == 0 ? 0x1p52 : r.below(4) == 0 ? 0x1.fffffffffffffp52 : sig53();
  a = std::ldexp(a, ea - 52);
  double b;
  const int kind = r.below(8);
  if (kind < 5) {
    // b = 2^(ea - 53 - c) * (1 + D * 2^-52): half a unit of a (c = 0) or
    // of the binade below (c = 1). The 64-bit rounding of the sum falls on
    // the halfway point for |D| < 2^41 and ties at 2^41 (for c = 1 when
    // the sum falls below a power of two a).
    const int c = r.below(4) == 0;
    const int bound = 41;
    std::int64_t d;
    switch (r.below(4)) {
      case 0:
        d = (std::int64_t{1} << bound) + r.below(5) - 2;
        break;
      case 1:
        d = static_cast<std::int64_t>(r.next() >> (64 - (bound - 3 + r.below(7))));
        break;
      case 2:
        d = r.below(3);
        break;
      default:
        d = static_cast<std::int64_t>(r.next() >> (12 + r.below(40)));
    }
    if (r.below(2)) d = -d;
    b = std::ldexp(static_cast<double>((std::int64_t{1} << 52) + d), ea - 105 - c);
  } else if (kind == 5) {
    b = std::ldexp(sig53(), ea - 52 - r.below(120));  // anywhere below a
  } else if (kind == 6) {
    b = std::ldexp(sig53(), ea - 52 - r.below(3));  // nearly cancelling when the signs differ
  } else {
    constexpr double specials[] = {0.0, -0.0, HUGE_VAL, -HUGE_VAL, NAN, DBL_MAX, DBL_MIN, DBL_TRUE_MIN};
    b = specials[r.below(8)];
    if (r.below(4) == 0) a = specials[r.below(8)];
  }
  if (r.below(2)) b = -b;
  if (r.below(2)) a = -a;
  if (r.below(2)) std::swap(a, b);
  return {a, b};
}

// A NaN is a NaN, whatever its sign and payload.
bool same_double(double s, double h) {
  if (std::isnan(s) || std::isnan(h)) return std::isnan(s) && std::isnan(h);
  return std::memcmp(&s, &h, sizeof s) == 0;
}

std::string show_sum(double a, double b, double got, double want) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%a + %a: sum_to_double %a, want %a", a, b, got, want);
  return buf;
}

#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
#define HAVE_X87_REFERENCE 1

long double to_hw(Extended v) {
  const Bits b = bits_of(v);
  long double x = 0;
  std::memcpy(&x, &b.sig, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &b.se, 2);
  return x;
}

Bits hw_bits(long double x) {
  Bits b{};
  std::memcpy(&b.sig, &x, 8);
  std::memcpy(&b.se, reinterpret_cast<const char*>(&x) + 8, 2);
  if (std::isnan(x)) b = {static_cast<std::uint16_t>(b.se | 0x7FFF), 0xC000000000000000u};
  return b;
}

// A NaN is a NaN, whatever its sign and payload.
bool same(Extended s, long double h) {
  if (s.is_nan() || std::isnan(h)) return s.is_nan() && std::isnan(h);
  return bits_of(s) == hw_bits(h);
}

long cases() {
  const char* s = std::getenv("NUMERIC_DIFF_CASES");
  return s ? std::atol(s) : 10'000'000;
}

// Runs check(rng) `cases()` times over up to four threads; check returns an
// empty string or a description of the mismatch. Returns the mismatches.
template <class Check>
long run(const Check& check) {
  const long n = cases();
  const int threads = n >= 100'000'000
                          ? static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())))
                          : 1;
  std::atomic<long> bad{0};
  std::vector<std::thread> pool;
  std::vector<std::string> first(threads);
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      x87::use_64_bits();
      Rng r{0x5EED0000u + static_cast<std::uint64_t>(t) * 0x1000003u};
      for (long i = t; i < n; i += threads) {
        std::string m = check(r);
        if (!m.empty()) {
          if (bad++ < 1 && first[t].empty()) first[t] = m;
        }
      }
    });
  }
  for (auto& th : pool) th.join();
  for (const auto& m : first)
    if (!m.empty()) ADD_FAILURE() << m;
  return bad;
}

template <class Soft, class Hard>
std::string binary(Rng& r, Soft soft_op, Hard hard_op, const char* op) {
  const Pair p = random_pair(r);
  volatile long double ha = to_hw(p.a), hb = to_hw(p.b);
  const long double h = hard_op(ha, hb);
  const Extended s = soft_op(p.a, p.b);
  if (same(s, h)) return {};
  return show(p.a) + " " + op + " " + show(p.b) + ": soft " + show(s) + ", x87 " + show(hw_bits(h));
}

TEST(Differential, Add) {
  EXPECT_EQ(run([](Rng& r) {
              return binary(
                  r, [](Extended a, Extended b) { return a + b; },
                  [](long double a, long double b) { return a + b; }, "+");
            }),
            0);
}

TEST(Differential, Subtract) {
  EXPECT_EQ(run([](Rng& r) {
              return binary(
                  r, [](Extended a, Extended b) { return a - b; },
                  [](long double a, long double b) { return a - b; }, "-");
            }),
            0);
}

TEST(Differential, Multiply) {
  EXPECT_EQ(run([](Rng& r) {
              return binary(
                  r, [](Extended a, Extended b) { return a * b; },
                  [](long double a, long double b) { return a * b; }, "*");
            }),
            0);
}

TEST(Differential, Divide) {
  EXPECT_EQ(run([](Rng& r) {
              // Every fourth quotient exact or one unit off an exact one.
              Pair p = random_pair(r);
              if (r.below(4) == 0) {
                // 32-bit significands: q * b is exact.
                const std::uint64_t high32 = ~std::uint64_t{0} << 32;
                const Extended q = make(false, r.below(10), random_sig(r) & high32);
                const Extended b =
                    make(r.below(2), r.below(10), (r.next() | std::uint64_t{1} << 63) & high32);
                p = {q * b, r.below(2) ? b : make(b.sign(), b.exponent(), b.significand() + 1)};
              }
              volatile long double ha = to_hw(p.a), hb = to_hw(p.b);
              const long double h = ha / hb;
              const Extended s = p.a / p.b;
              if (same(s, h)) return std::string();
              return show(p.a) + " / " + show(p.b) + ": soft " + show(s) + ", x87 " + show(hw_bits(h));
            }),
            0);
}

TEST(Differential, Compare) {
  EXPECT_EQ(run([](Rng& r) {
              Pair p = random_pair(r);
              if (r.below(4) == 0) p.b = r.below(2) ? p.a : -p.a;
              volatile long double ha = to_hw(p.a), hb = to_hw(p.b);
              const Extended a = p.a, b = p.b;
              const int soft_r =
                  (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 | (a > b) << 4 | (a >= b) << 5;
              const int hard_r = (ha == hb) | (ha != hb) << 1 | (ha < hb) << 2 | (ha <= hb) << 3 |
                                 (ha > hb) << 4 | (ha >= hb) << 5;
              if (soft_r == hard_r) return std::string();
              return show(a) + " <=> " + show(b) + ": soft " + std::to_string(soft_r) + ", x87 " +
                     std::to_string(hard_r);
            }),
            0);
}

// sum_to_double against the unit's extended sum stored to double, on
// operands aimed at its hand-over to the software sum.
TEST(Differential, SumToDouble) {
  EXPECT_EQ(run([](Rng& r) {
              const auto [a, b] = sum_operands(r);
              volatile long double ha = a, hb = b;
              const double h = static_cast<double>(ha + hb);
              const double s = soft::sum_to_double(a, b);
              if (same_double(s, h)) return std::string();
              return show_sum(a, b, s, h);
            }),
            0);
}

// The rounding to double: exponents over the double's whole range and past
// it, low bits at and around the halfway point of the 53-bit rounding.
TEST(Differential, ToDouble) {
  EXPECT_EQ(run([](Rng& r) {
              std::uint64_t sig = random_sig(r);
              switch (r.below(3)) {
                case 0:
                  sig = (sig & ~std::uint64_t{0x7FF}) | 0x400;  // a tie
                  break;
                case 1:
                  sig = (sig & ~std::uint64_t{0x7FF}) | (0x3FF + r.below(3));  // beside it
                  break;
                default:
                  break;
              }
              int e;
              switch (r.below(4)) {
                case 0:
                  e = -1022 - r.below(60);  // subnormal doubles and below
                  break;
                case 1:
                  e = 1020 + r.below(6);  // up to overflow
                  break;
                default:
                  e = r.below(2200) - 1100;
              }
              Extended v = make(r.below(2), e, sig);
              if (r.below(8) == 0) v = make(v.sign(), e, sig & ~std::uint64_t{0} << (11 + r.below(53)));
              volatile long double h = to_hw(v);
              const double hd = static_cast<double>(h);
              const double sd = static_cast<double>(v);
              if (same_double(sd, hd)) return std::string();
              char buf[96];
              std::snprintf(buf, sizeof buf, ": soft %a, x87 %a", sd, hd);
              return show(v) + buf;
            }),
            0);
}

// Exact lifts of doubles (every class of bit pattern) and of ints, and the
// truncation to int.
TEST(Differential, Conversions) {
  EXPECT_EQ(run([](Rng& r) {
              const std::uint64_t u = r.next();
              double d;
              std::memcpy(&d, &u, sizeof d);
              if (r.below(4) == 0)
                d = std::ldexp(static_cast<double>(r.next() >> r.below(64)), r.below(80) - 40);
              if (!same(Extended(d), static_cast<long double>(d))) return "double " + std::to_string(d);
              const int i = static_cast<int>(static_cast<std::uint32_t>(u >> (r.below(32))));
              if (!same(Extended(i), static_cast<long double>(i))) return "int " + std::to_string(i);
              // Truncation toward zero, for values that fit an int.
              const Extended t = make(r.below(2), r.below(33) - 2, random_sig(r));
              volatile long double th = to_hw(t);
              if (std::fabs(th) < 2147483648.0L && static_cast<int>(t) != static_cast<int>(th))
                return "truncation of " + show(t);
              return std::string();
            }),
            0);
}

// Named cases: each operation of each row against the unit.
struct EdgeCase {
  const char* name;
  Extended a, b;
  long double ha, hb;
  char op;
};

#define EDGE(name, a, op, b) \
  EdgeCase { name, Extended::from_literal(#a), Extended::from_literal(#b), a##L, b##L, op }

const EdgeCase edge_cases[] = {
    EDGE("x - x is +0", 1.5, '-', 1.5),
    EDGE("-x + x is +0", -1.5, '+', 1.5),
    EDGE("-0 + -0 is -0", -0.0, '+', -0.0),
    EDGE("-0 - +0 is -0", -0.0, '-', 0.0),
    EDGE("+0 * -1 is -0", 0.0, '*', -1.0),
    EDGE("-0 / 3 is -0", -0.0, '/', 3.0),
    EDGE("1 + half ulp: tie to even, down", 1.0, '+', 0x1p-64),
    EDGE("1+ulp + half ulp: tie to even, up", 0x1.0000000000000002p0, '+', 0x1p-64),
    EDGE("just above the tie rounds up", 1.0, '+', 0x1.0000000000000002p-64),
    EDGE("carry into a new binade", 0x1.fffffffffffffffep0, '+', 0x1p-64),
    EDGE("2 - quarter ulp of 1: borrow", 2.0, '-', 0x1p-65),
    EDGE("cancellation to one bit", 0x1.0000000000000002p0, '-', 1.0),
    EDGE("b far below a: sticky only", 1.0, '-', 0x1p-200),
    EDGE("exponent difference 64", 0x1.fffffffffffffffep0, '+', 0x1.8p-64),
    EDGE("difference 63, the last one aligned in full", 0x1.fffffffffffffffep0, '+',
         0x1.8000000000000002p-63),
    EDGE("difference 63 below 1: borrow and one bit of shift", 1.0, '-', 0x1.8000000000000002p-63),
    EDGE("difference 64 below 1: borrow and one bit of shift", 1.0, '-', 0x1.8p-64),
    EDGE("difference 64, exactly half an ulp below 1", 1.0, '-', 0x1p-65),
    EDGE("difference 200 below 1: sticky only", 1.0, '-', 0x1p-200),
    EDGE("difference 2, borrow to one bit of shift", 1.0, '-', 0x1.fffffffffffffffep-3),
    EDGE("difference 1, cancellation to few bits", 0x1.0000000000000006p0, '-', 0x1.0000000000000004p-1),
    EDGE("difference 0, cancellation to the last bit", 0x1.0000000000000002p0, '-', 0x1p0),
    EDGE("sum of equal exponents carries", 0x1.8p0, '+', 0x1.8000000000000002p0),
    EDGE("product tie at 64 bits", 0x1.00000001p0, '*', 0x1.00000001p0),
    EDGE("product carry", 0x1.fffffffffffffffep0, '*', 0x1.fffffffffffffffep0),
    EDGE("1 / 3", 1.0, '/', 3.0),
    EDGE("2 / 3", 2.0, '/', 3.0),
    EDGE("largest / smallest significand", 0x1.fffffffffffffffep0, '/', 1.0),
    EDGE("smallest / largest significand", 1.0, '/', 0x1.fffffffffffffffep0),
    EDGE("1 / 10", 1.0, '/', 10.0),
    EDGE("product at the largest exponent", 0x1p16382, '*', 0x1.fffffffffffffffep0),
    EDGE("product at the smallest normal exponent", 0x1p-16381, '*', 0x1.8p-1),
    EDGE("product just below it: denormal", 0x1p-16382, '*', 0x1.8p-1),
    EDGE("quotient at the smallest normal exponent", 0x1p-16381, '/', 2.0),
    EDGE("quotient just below it: denormal", 0x1p-16381, '/', 0x1.0000000000000002p1),
    EDGE("largest denormal times 1 + ulp: the smallest normal", 0x1.fffffffffffffffcp-16383, '*',
         0x1.0000000000000002p0),
    EDGE("overflow to infinity", 0x1p16383, '*', 2.0),
    EDGE("overflow on rounding", 0x1.fffffffffffffffep16383, '+', 0x1p16319),
    EDGE("gradual underflow", 0x1p-16382, '/', 3.0),
    EDGE("underflow to the smallest denormal", 0x1p-16400, '*', 0x1.8p-45),
    EDGE("underflow to zero", 0x1p-16400, '*', 0x1p-100),
    EDGE("denormal sum", 0x1p-16440, '+', 0x1p-16441),
    EDGE("1 / 0 is infinity", 1.0, '/', 0.0),
    EDGE("-1 / 0 is -infinity", -1.0, '/', 0.0),
    EDGE("0 / 0 is NaN", 0.0, '/', 0.0),
};

TEST(EdgeCases, AgainstTheUnit) {
  x87::use_64_bits();
  for (const auto& c : edge_cases) {
    volatile long double a = c.ha, b = c.hb;
    EXPECT_TRUE(same(c.a, a) && same(c.b, b)) << c.name << ": operands";
    long double h = 0;
    Extended s;
    switch (c.op) {
      case '+':
        h = a + b, s = c.a + c.b;
        break;
      case '-':
        h = a - b, s = c.a - c.b;
        break;
      case '*':
        h = a * b, s = c.a * c.b;
        break;
      default:
        h = a / b, s = c.a / c.b;
    }
    EXPECT_TRUE(same(s, h)) << c.name << ": soft " << show(s) << ", x87 " << show(hw_bits(h));
  }
}

TEST(EdgeCases, InfinityAndNaN) {
  x87::use_64_bits();
  const Extended inf = Extended(1.0) / Extended(0.0), nan = inf - inf;
  const volatile long double hinf = 1.0L / 0.0L, hnan = hinf - hinf;
  const struct {
    const char* name;
    Extended s;
    long double h;
  } cases[] = {
      {"inf - inf", inf - inf, hinf - hinf},    {"inf * 0", inf * Extended(0), hinf * 0},
      {"inf / inf", inf / inf, hinf / hinf},    {"inf + 1", inf + Extended(1), hinf + 1},
      {"1 / inf", Extended(1) / inf, 1 / hinf}, {"-inf * -2", -inf * Extended(-2), -hinf * -2},
      {"NaN + 1", nan + Extended(1), hnan + 1}, {"inf - 1e300", inf - Extended(1e300), hinf - 1e300L},
  };
  for (const auto& c : cases) EXPECT_TRUE(same(c.s, c.h)) << c.name;
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  EXPECT_FALSE(nan < Extended(1) || nan > Extended(1) || nan <= nan || nan >= nan);
  EXPECT_TRUE(std::isinf(static_cast<double>(inf)));
  EXPECT_TRUE(std::isnan(static_cast<double>(nan)));
}

// Each rounding to double at a boundary, against the unit's store.
TEST(EdgeCases, ToDouble) {
  x87::use_64_bits();
  const struct {
    const char* name;
    Extended s;
    long double h;
  } cases[] = {
#define TD(name, x) {name, Extended::from_literal(#x), x##L}
      TD("tie at 53 bits, to even (down)", 0x1.00000000000008p0),
      TD("tie at 53 bits, to even (up)", 0x1.00000000000018p0),
      TD("just above the tie", 0x1.0000000000000802p0),
      TD("carry into the exponent", 0x1.fffffffffffffcp0),
      TD("largest double", 0x1.fffffffffffffp1023),
      TD("largest double + half ulp: infinity", 0x1.fffffffffffff8p1023),
      TD("just below that: largest double", 0x1.fffffffffffff7fep1023),
      TD("2^1024: infinity", 0x1p1024),
      TD("smallest normal", 0x1p-1022),
      TD("largest subnormal + half ulp: smallest normal", 0x1.ffffffffffffep-1023),
      TD("subnormal tie to even", 0x1.8p-1073),
      TD("half the smallest subnormal: zero", 0x1p-1075),
      TD("just above half the smallest subnormal", 0x1.0000000000000002p-1075),
      TD("far below: zero", 0x1p-1100),
      TD("negative subnormal", -0x1.234p-1060),
#undef TD
  };
  for (const auto& c : cases) {
    volatile long double h = c.h;
    EXPECT_TRUE(same(c.s, h)) << c.name << ": operand";
    EXPECT_TRUE(same_double(static_cast<double>(c.s), static_cast<double>(h))) << c.name;
  }
}

// The decimal constants: rounded once from the decimal value, as the
// compiler's long double literals are on x86-64.
TEST(Literals, AgainstTheCompiler) {
  const struct {
    const char* text;
    Extended s;
    long double h;
  } cases[] = {
#define LIT(x) {#x, Extended::from_literal(#x), x##L}
      LIT(1e-6),
      LIT(1e-7),
      LIT(1.0),
      LIT(-2.0),
      LIT(0.5),
      LIT(0.1),
      LIT(0.3),
      LIT(2.5),
      LIT(300.0),
      LIT(3.14159265358979323846264338327950288),
      LIT(2.71828182845904523536028747135266250),
      LIT(1.4142135623730950488016887242096981),
      LIT(1e-300),
      LIT(1e300),
      LIT(4.9406564584124654e-324),
      LIT(123456789012345678901234567890.0),
      LIT(0.000000000000000000000000000001),
      LIT(1.00000000000000000005421010862427522),  // just above a 64-bit tie
      LIT(1.00000000000000000005421010862427521),  // just below it
      LIT(0x1.8p-64),
      LIT(0x1.fffffffffffffffffp0),
#undef LIT
  };
  for (const auto& c : cases) EXPECT_TRUE(same(c.s, c.h)) << c.text << ": soft " << show(c.s);
}

#endif  // x87 reference

#ifdef __SIZEOF_INT128__  // result_class.h

// ---------------------------------------------------------------------------
// Cases chosen by the class of the result, as TestFloat chooses them: the
// operands are built so that the exact result lies where a rounding step is
// hard (in or beside the subnormal range, at the top of the range, at a tie
// of the cut or one unit of the exact value off it). The expected bits come
// from rounding that exact value by the book, one comparison at a time and
// with no code of the library; the x87 unit, where there is one, must give
// them too. So these cases also hold on a machine without the unit.

// What a rounding drops, against half a unit of the last bit it keeps.
enum class Cut { exact, below, tie, above };

// m * 2^q rounded by the book to p bits, to nearest, ties to even, with
// gradual underflow below 2^emin and infinity from 2^(emax + 1) on: the value
// kept * 2^lsb, or an infinity.
struct Rounded {
  bool inf = false;
  u128 kept = 0;
  int lsb = 0;
  Cut cut = Cut::exact;
  bool odd = false;  // the last kept bit before rounding
};

Rounded round_by_book(u128 m, int q, int p, int emin, int emax) {
  Rounded r;
  if (m == 0) return r;
  const int e = q + bit_length(m) - 1;  // of the leading bit
  r.lsb = std::max(e, emin) - (p - 1);  // of the last bit kept
  if (r.lsb <= q) {
    r.kept = m << (q - r.lsb);
  } else {
    const int c = r.lsb - q;  // bits dropped
    const u128 kept = c >= 128 ? 0 : m >> c;
    const u128 rest = c >= 128 ? m : m - (kept << c);
    int vs_half = -1;  // rest < 2^128 <= half when c > 128
    if (c <= 128) {
      const u128 half = u128{1} << (c - 1);
      vs_half = rest < half ? -1 : rest > half ? 1 : 0;
    }
    r.cut = rest == 0 ? Cut::exact : vs_half < 0 ? Cut::below : vs_half == 0 ? Cut::tie : Cut::above;
    r.odd = kept & 1;
    r.kept = kept + (vs_half > 0 || (vs_half == 0 && r.odd));
  }
  if (bit_length(r.kept) > p) {  // the carry made p + 1 bits
    r.kept >>= 1;
    ++r.lsb;
  }
  r.inf = r.kept != 0 && r.lsb + bit_length(r.kept) - 1 > emax;
  return r;
}

Bits x87_bits(bool neg, const Rounded& r) {
  const std::uint16_t s = neg ? 0x8000 : 0;
  if (r.inf) return {static_cast<std::uint16_t>(s | 0x7FFF), std::uint64_t{1} << 63};
  if (r.kept == 0) return {s, 0};
  const int n = bit_length(r.kept), e = r.lsb + n - 1;
  const auto k = static_cast<std::uint64_t>(r.kept);
  if (e < Extended::emin) return {s, k};  // denormal: the last bit at 2^(emin - 63)
  return {static_cast<std::uint16_t>(s | (e + 16383)), k << (64 - n)};
}

std::uint64_t double_bits(bool neg, const Rounded& r) {
  const std::uint64_t s = std::uint64_t{neg} << 63;
  if (r.inf) return s | 0x7FF0000000000000u;
  if (r.kept == 0) return s;
  const int e = r.lsb + bit_length(r.kept) - 1;
  const auto k = static_cast<std::uint64_t>(r.kept);
  if (e < -1022) return s | k;  // subnormal: the last bit at 2^-1074
  return s | static_cast<std::uint64_t>(e + 1023) << 52 | (k & ((std::uint64_t{1} << 52) - 1));
}

// An exact result: (-1)^neg * m * 2^q.
struct Exact {
  bool neg;
  u128 m;
  int q;
};

Exact exact_product(Extended a, Extended b) {
  return {a.sign() != b.sign(), u128{a.significand()} * b.significand(), a.exponent() + b.exponent() - 126};
}

// The quotient to two bits below a.sig * 2^64 / b.sig (66 or 67 bits) and a
// sticky bit for the rest: enough for every cut of the format.
Exact exact_quotient(Extended a, Extended b) {
  const u128 n = u128{a.significand()} << 64, d = b.significand();
  const u128 q = n / d, r2 = 2 * (n % d);
  const bool half = r2 >= d;
  const u128 m = q << 2 | u128{half} << 1 | ((r2 - (half ? d : 0)) != 0);
  return {a.sign() != b.sign(), m, a.exponent() - b.exponent() - 66};
}

// a + b for finite nonzero operands at most 64 binades apart.
Exact exact_sum(Extended a, Extended b) {
  if (a.exponent() < b.exponent()) std::swap(a, b);
  const u128 x = u128{a.significand()} << (a.exponent() - b.exponent()), y = b.significand();
  if (a.sign() == b.sign()) return {a.sign(), x + y, b.exponent() - 63};
  if (x == y) return {false, 0, 0};  // x - x is +0
  return x > y ? Exact{a.sign(), x - y, b.exponent() - 63} : Exact{b.sign(), y - x, b.exponent() - 63};
}

// The classes a group of cases has reached, so that a generator that no
// longer reaches one shows.
enum Reached : unsigned {
  tie_even = 1,   // a tie with the last kept bit even: rounds down
  tie_odd = 2,    // a tie with it odd: rounds up
  below_tie = 4,  // just below a tie, or anything under it
  above_tie = 8,
  overflow = 16,
  denormal = 32,    // a result below 2^emin, not zero
  carry_out = 64,   // two denormal operands, a normal sum
  cancel_in = 128,  // two normal operands, a denormal sum
  to_zero = 256,    // a nonzero exact result rounded to zero
};

struct Tally {
  explicit Tally(const char* name) : group(name) {}
  const char* group;
  unsigned reached = 0;
  long bad = 0;
  std::string first;

  void note(const Rounded& r) {
    if (r.cut == Cut::tie) reached |= r.odd ? tie_odd : tie_even;
    if (r.cut == Cut::below) reached |= below_tie;
    if (r.cut == Cut::above) reached |= above_tie;
    if (r.inf) reached |= overflow;
    if (r.kept == 0 && r.cut != Cut::exact) reached |= to_zero;
  }
  void fail(const std::string& what) {
    if (bad++ == 0) first = what;
  }
  // Every case right, and every class named in `want` reached.
  void expect(unsigned want) const {
    EXPECT_EQ(bad, 0) << group << ", first: " << first;
    EXPECT_EQ(reached & want, want) << group << ": classes reached 0x" << std::hex << reached << " of 0x"
                                    << want;
  }
};

// a op b against the exact result rounded by the book, and against the unit.
void check(Tally& t, Extended a, char op, Extended b) {
  const Exact x = op == '*'   ? exact_product(a, b)
                  : op == '/' ? exact_quotient(a, b)
                              : exact_sum(a, op == '+' ? b : -b);
  const Rounded r = round_by_book(x.m, x.q, 64, Extended::emin, Extended::emax);
  const Bits want = x87_bits(x.neg, r);
  t.note(r);
  if (want.se % 0x8000 == 0 && want.sig != 0) t.reached |= denormal;
  const Extended s = op == '*' ? a * b : op == '/' ? a / b : op == '+' ? a + b : a - b;
  std::string why;
  if (!(bits_of(s) == want)) why += ", soft " + show(s);
#ifdef HAVE_X87_REFERENCE
  volatile long double ha = to_hw(a), hb = to_hw(b);
  const long double h = op == '*' ? ha * hb : op == '/' ? ha / hb : op == '+' ? ha + hb : ha - hb;
  if (!(hw_bits(h) == want)) why += ", x87 " + show(hw_bits(h));
#endif
  if (!why.empty()) t.fail(show(a) + " " + op + " " + show(b) + ": by the book " + show(want) + why);
}

void use_unit() {
#ifdef HAVE_X87_REFERENCE
  x87::use_64_bits();
#endif
}

TEST(ResultClass, Products) {
  use_unit();
  Tally bottom{"products at the bottom"}, top{"products at the top"};
  Rng r{0xB0770Bu};
  for (int rep = 0; rep < 40; ++rep) {
    for (int e = Extended::emin - 66; e <= Extended::emin + 2; ++e) {
      for (int kind = 0; kind < 3; ++kind) {
        const Pair p = product_by_result(r, e, kind);
        check(bottom, p.a, '*', p.b);
      }
    }
    for (int e = Extended::emax - 1; e <= Extended::emax + 1; ++e) {
      for (int kind = 0; kind < 3; ++kind) {
        const Pair p = product_by_result(r, e, kind);
        check(top, p.a, '*', p.b);
      }
    }
  }
  for (const Pair& p : products_at_the_top(r)) check(top, p.a, '*', p.b);
  bottom.expect(tie_even | tie_odd | below_tie | above_tie | denormal | to_zero);
  top.expect(tie_even | tie_odd | below_tie | above_tie | overflow);
}

TEST(ResultClass, Quotients) {
  use_unit();
  Tally bottom{"quotients at the bottom"}, near_min{"quotients beside 2^emin"}, top{"quotients at the top"};
  Rng r{0xD1F1DEu};
  for (int rep = 0; rep < 40; ++rep) {
    for (int e = Extended::emin - 66; e < Extended::emin; ++e) {
      for (int kind = 0; kind < 3; ++kind) {
        const Pair p = quotient_by_result(r, e, kind);
        check(bottom, p.a, '/', p.b);
      }
    }
    for (int above = 0; above < 2; ++above) {
      for (int e = Extended::emin; e <= Extended::emin + 2; ++e) {
        const Pair p = quotient_near_tie(r, e, above);
        check(near_min, p.a, '/', p.b);
      }
      for (int e = Extended::emax - 1; e <= Extended::emax + 1; ++e) {
        const Pair p = quotient_near_tie(r, e, above);
        check(top, p.a, '/', p.b);
      }
    }
  }
  bottom.expect(tie_even | tie_odd | below_tie | above_tie | denormal | to_zero);
  near_min.expect(below_tie | above_tie);
  top.expect(below_tie | above_tie | overflow);
}

// Sums carried out of the denormal range (two denormals, a normal sum) or
// cancelled into it (two normals beside 2^emin, a denormal difference):
// exact, but each through the renormalization at the edge of the range.
TEST(ResultClass, SumsAtTheBottom) {
  use_unit();
  Tally t{"sums at the bottom"};
  Rng r{0x5C0Bu};
  for (int i = 0; i < 20000; ++i) {
    const auto [a, b] = sum_at_the_bottom(r);
    const bool a_denormal = a.exponent() < Extended::emin, b_denormal = b.exponent() < Extended::emin;
    for (const char op : {'+', '-'}) {
      const Extended s = op == '+' ? a + b : a - b;
      if (s.is_zero()) continue;
      const bool s_denormal = s.exponent() < Extended::emin;
      if (a_denormal && b_denormal && !s_denormal) t.reached |= carry_out;
      if (!a_denormal && !b_denormal && s_denormal) t.reached |= cancel_in;
      check(t, a, op, b);
    }
  }
  t.expect(carry_out | cancel_in | denormal);
}

// Sums at the top of the range, b's bits below a's last one a tie, one unit
// below or above it: overflow on rounding when a's significand is all ones.
TEST(ResultClass, SumsAtTheTop) {
  use_unit();
  Tally t{"sums at the top"};
  Rng r{0x70Bu};
  for (int i = 0; i < 20000; ++i) {
    const Pair p = sum_at_the_top(r);
    check(t, p.a, r.below(4) ? '+' : '-', p.b);
  }
  t.expect(tie_even | tie_odd | below_tie | above_tie | overflow);
}

// The rounding to double: values whose leading bit lies in or beside the
// double subnormal range, or at the top of the double range, with a tie, one
// unit below or above it at the 53-bit (or subnormal) cut.
TEST(ResultClass, ToDouble) {
  use_unit();
  Tally bottom{"to double at the bottom"}, top{"to double at the top"};
  Rng r{0xD0Bu};
  const auto one = [&](Tally& t, int e, int kind, bool at_top) {
    const Extended v = to_double_by_result(r, e, kind, at_top);
    const Rounded want = round_by_book(v.significand(), e - 63, 53, -1022, 1023);
    const std::uint64_t w = double_bits(v.sign(), want);
    t.note(want);
    std::string why;
    if (std::bit_cast<std::uint64_t>(static_cast<double>(v)) != w) why += ", soft wrong";
#ifdef HAVE_X87_REFERENCE
    volatile long double h = to_hw(v);
    if (std::bit_cast<std::uint64_t>(static_cast<double>(h)) != w) why += ", x87 disagrees";
#endif
    if (!why.empty()) {
      char buf[64];
      std::snprintf(buf, sizeof buf, ": by the book %a", std::bit_cast<double>(w));
      t.fail(show(v) + buf + why);
    }
  };
  for (int rep = 0; rep < 100; ++rep) {
    for (int kind = 0; kind < 3; ++kind) {
      for (int e = -1022 - 55; e <= -1022 + 1; ++e) one(bottom, e, kind, false);
      for (int e = 1022; e <= 1024; ++e) one(top, e, kind, true);
    }
  }
  bottom.expect(tie_even | tie_odd | below_tie | above_tie | to_zero);
  top.expect(tie_even | tie_odd | below_tie | above_tie | overflow);
}

#endif  // __SIZEOF_INT128__

// Checks that need no unit: integers add, multiply and divide exactly while
// they fit in 64 bits, and the constants the suite depends on.
TEST(Exact, IntegerArithmetic) {
  Rng r{42};
  for (int i = 0; i < 100000; ++i) {
    const int a = static_cast<int>(r.next() >> 34) - (1 << 29),
              b = static_cast<int>(r.next() >> 34) - (1 << 29);
    const long long sum = static_cast<long long>(a) + b, prod = static_cast<long long>(a) * b;
    ASSERT_EQ(static_cast<double>(Extended(a) + Extended(b)), static_cast<double>(sum));
    ASSERT_EQ(static_cast<double>(Extended(a) - Extended(b)),
              static_cast<double>(a - static_cast<long long>(b)));
    // prod has at most 60 bits: exact in 64, then one rounding to double.
    // The volatile store is that rounding where doubles carry excess
    // precision (32-bit x86 with x87 double math).
    const Extended p = Extended(a) * Extended(b);
    const volatile double want = static_cast<double>(prod);
    ASSERT_EQ(static_cast<double>(p), want);
    // A quotient that is a whole number comes out exact: the dividend is
    // made a multiple of b (|q| < 2^14, |b| < 2^29, so q*b fits in 43 bits).
    if (b != 0) {
      const long long q = static_cast<long long>(r.next() >> 50) - (1 << 13), m = q * b;
      ASSERT_TRUE(Extended(static_cast<double>(m)) / Extended(b) == Extended(static_cast<double>(q)))
          << m << "/" << b;
    }
  }
  EXPECT_EQ(bits_of(Extended(1.5) - Extended(1.5)).se, 0) << "x - x is +0";
}

// Symmetries that hold bit for bit under rounding to nearest, ties to even,
// on the same random operands as the differential tests (a NaN is a NaN,
// whatever its sign).
TEST(Exact, Symmetries) {
  const auto key = [](Extended v) { return v.is_nan() ? Bits{0x7FFF, 0xC000000000000000u} : bits_of(v); };
  Rng r{7};
  for (int i = 0; i < 200000; ++i) {
    const Pair p = random_pair(r);
    const Extended a = p.a, b = p.b;
    ASSERT_EQ(key(a + b), key(b + a)) << show(a) << " + " << show(b);
    ASSERT_EQ(key(a * b), key(b * a)) << show(a) << " * " << show(b);
    ASSERT_EQ(key(-a * b), key(-(a * b))) << show(a) << " * " << show(b);
    ASSERT_EQ(key(-a / b), key(-(a / b))) << show(a) << " / " << show(b);
    if (a != b) {
      ASSERT_EQ(key(a - b), key(-(b - a))) << show(a) << " - " << show(b);
    }
  }
}

// sum_to_double against the software sum, where there may be no unit: the
// hardware's double sum it takes is the host's own.
TEST(Exact, SumToDoubleAgainstTheSoftwareSum) {
  Rng r{25};
  for (int i = 0; i < 1000000; ++i) {
    const auto [a, b] = sum_operands(r);
    const double want = static_cast<double>(Extended(a) + Extended(b));
    const double got = soft::sum_to_double(a, b);
    ASSERT_TRUE(same_double(got, want)) << show_sum(a, b, got, want);
  }
}

TEST(Exact, SuiteConstants) {
  // 10^-6 with a 64-bit significand is 9671406556917033398 * 2^-83.
  const Extended e = Extended::from_literal("1e-6");
  EXPECT_EQ(e.significand(), 9671406556917033398u);
  EXPECT_EQ(e.exponent(), -20);
  // pi rounded up in its 64th bit: c90fdaa22168c234|c4... -> ...c235.
  const Extended pi = Extended::from_literal("3.14159265358979323846264338327950288");
  EXPECT_EQ(pi.significand(), 0xC90FDAA22168C235u);
  EXPECT_EQ(pi.exponent(), 1);
  EXPECT_EQ(static_cast<double>(pi), 3.141592653589793);
}

}  // namespace
