// cr::cos, cr::sin and cr::log against MPFR, the truth: hard-to-round
// cases, and random arguments over the suite's domains and the whole range (NUMERIC_CR_CASES per function,
// else the build's default), spread over threads. Built once with each 64x64-bit product path.
#include "common/arith/crmath.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "common/runner.h"
#include "common/tests/mpfr_truth.h"
#include "common/tests/result_class.h"

namespace {

using cr::detail::Fn;
using mpfr_truth::call;
using mpfr_truth::check;
using mpfr_truth::mpfr_fn;
using mpfr_truth::name;
using mpfr_truth::same;
using mpfr_truth::truth;

// The distance of fn(x) from the nearest midpoint of two doubles, in units
// of the last place (0.5: on a double): the smaller, the harder to round.
double midpoint_distance(Fn fn, double x) {
  mpfr_set_emin(mpfr_get_emin_min());
  mpfr_set_emax(mpfr_get_emax_max());
  mpfr_t a, y;
  mpfr_init2(a, 53);
  mpfr_init2(y, 400);
  mpfr_set_d(a, x, MPFR_RNDN);
  mpfr_fn(fn, y, a);
  mpfr_abs(y, y, MPFR_RNDN);
  // y scaled to [2^52, 2^53): its fraction's distance from 1/2.
  mpfr_mul_2si(y, y, 53 - mpfr_get_exp(y), MPFR_RNDN);
  mpfr_frac(y, y, MPFR_RNDN);
  mpfr_sub_d(y, y, 0.5, MPFR_RNDN);
  const double d = std::fabs(mpfr_get_d(y, MPFR_RNDN));
  mpfr_clears(a, y, static_cast<mpfr_ptr>(nullptr));
  return d;
}

struct Case {
  Fn fn;
  double x;
};

TEST(CrMath, Specials) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Want {
    Fn fn;
    double x, want;
  };
  const Want cases[] = {
      {Fn::cos, 0.0, 1.0},   {Fn::cos, -0.0, 1.0}, {Fn::cos, inf, nan},        {Fn::cos, -inf, nan},
      {Fn::cos, nan, nan},   {Fn::sin, 0.0, 0.0},  {Fn::sin, -0.0, -0.0},      {Fn::sin, inf, nan},
      {Fn::sin, -inf, nan},  {Fn::sin, nan, nan},  {Fn::log, 1.0, 0.0},        {Fn::log, 0.0, -inf},
      {Fn::log, -0.0, -inf}, {Fn::log, -1.0, nan}, {Fn::log, -0x1p-1074, nan}, {Fn::log, -inf, nan},
      {Fn::log, inf, inf},   {Fn::log, nan, nan},
  };
  for (const Want& c : cases) {
    EXPECT_TRUE(same(call(c.fn, c.x), c.want)) << name(c.fn) << "(" << c.x << ") = " << call(c.fn, c.x);
    EXPECT_TRUE(same(truth(c.fn, c.x), c.want)) << "MPFR " << name(c.fn) << "(" << c.x << ")";
  }
}

// Each side of the shortcuts for small arguments (cos x = 1 below 2^-27,
// sin x = x below 2^-26), subnormals, the ends of the range of log.
TEST(CrMath, Boundaries) {
  const double below27 = std::nextafter(0x1p-27, 0.0), below26 = std::nextafter(0x1p-26, 0.0);
  const Case cases[] = {
      {Fn::cos, below27},
      {Fn::cos, 0x1p-27},
      {Fn::cos, -0x1p-27},
      {Fn::cos, 0x1.6a09e667f3bcdp-27},
      {Fn::cos, 0x1p-1074},
      {Fn::sin, below26},
      {Fn::sin, 0x1p-26},
      {Fn::sin, -0x1p-26},
      {Fn::sin, 0x1p-1074},
      {Fn::sin, -0x1p-1022},
      {Fn::cos, 0x1.fffffffffffffp+1023},
      {Fn::sin, -0x1.fffffffffffffp+1023},
      {Fn::log, 0x1p-1074},
      {Fn::log, 0x0.fffffffffffffp-1022},
      {Fn::log, 0x1p-1022},
      {Fn::log, 0x1.fffffffffffffp+1023},
      {Fn::log, 0x1.0000000000001p+0},
      {Fn::log, 0x1.fffffffffffffp-1},
      {Fn::log, 2.0},
      {Fn::log, 0.5},
      {Fn::log, 0x1.6a09e667f3bccp+0},
      {Fn::log, 0x1.6a09e667f3bcdp+0},
  };
  for (const Case& c : cases) EXPECT_EQ(check(c.fn, c.x, truth(c.fn, c.x)), "");
}

// Hard cases, built so that the exact value lies within about 2^-50 ulp
// of a midpoint between two doubles:
// - cos x near 1: 1 - x^2/2 + x^4/24 meets the midpoint 1 - (2j + 1) 2^-54
//   where x = sqrt((2j + 1) 2^-53); the double nearest to that root misses it
//   by x^2 2^-53, a few times 2^-53 ulp.
// - sin x just above 2^-26: x - x^3/6 crosses the midpoint below x where
//   x^3/6 = ulp(x)/2 (x = cbrt 3 2^-26), and likewise for 2j + 1 halves.
// - log(1 - 2^-52) = -2^-52 (1 + 2^-53 + 2^-104/3 + ...): a midpoint, and
//   2^-52/3 ulp more.
std::vector<Case> hard_cases() {
  std::vector<Case> c;
  for (int j = 0; j < 8; ++j) {
    const double x = std::sqrt((2 * j + 1) * 0x1p-53);  // sqrt is correctly rounded
    c.push_back({Fn::cos, x});
    c.push_back({Fn::cos, -x});
    // cbrt((2j + 1) 3 2^-78) by bisection on exact cubes in MPFR.
    mpfr_t lo, hi, mid, cube;
    mpfr_inits2(200, lo, hi, mid, cube, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(lo, 0x1p-26, MPFR_RNDN);
    mpfr_set_d(hi, 0x1p-23, MPFR_RNDN);
    for (int k = 0; k < 150; ++k) {
      mpfr_add(mid, lo, hi, MPFR_RNDN);
      mpfr_div_2ui(mid, mid, 1, MPFR_RNDN);
      mpfr_pow_ui(cube, mid, 3, MPFR_RNDN);
      mpfr_mul_2si(cube, cube, 78, MPFR_RNDN);
      if (mpfr_cmp_ui(cube, static_cast<unsigned>(3 * (2 * j + 1))) < 0) {
        mpfr_set(lo, mid, MPFR_RNDN);
      } else {
        mpfr_set(hi, mid, MPFR_RNDN);
      }
    }
    const double s = mpfr_get_d(lo, MPFR_RNDN);
    if (s < 0x1p-25) {
      c.push_back({Fn::sin, s});
      c.push_back({Fn::sin, -s});
    }
    mpfr_clears(lo, hi, mid, cube, static_cast<mpfr_ptr>(nullptr));
  }
  c.push_back({Fn::log, 0x1.ffffffffffffep-1});
  return c;
}

// From the literature:
// - 6381956970095103 2^797, the double with the smallest remainder modulo
//   pi/2 (about 2^-60.9; Kahan and McDonald, in Muller's Elementary
//   Functions, ch. 11);
// - 3767500756895095 2^-43, whose logarithm has 61 ones after its 53rd bit
//   (Lefevre and Muller's worst case for log on [1.648, 2980.957], hard for
//   the directed roundings).
std::vector<Case> literature_cases() {
  const double big = std::ldexp(6381956970095103.0, 797);
  return {{Fn::sin, big}, {Fn::cos, big}, {Fn::sin, -big}, {Fn::log, std::ldexp(3767500756895095.0, -43)}};
}

TEST(CrMath, HardCases) {
  std::vector<Case> cases = hard_cases();
  for (const Case& c : literature_cases()) cases.push_back(c);
  for (const Case& c : cases) {
    EXPECT_EQ(check(c.fn, c.x, truth(c.fn, c.x)), "");
    // The wide evaluation alone decides it too.
    double wide = 0;
    EXPECT_TRUE(cr::detail::rounded(c.fn, c.x, true, wide)) << name(c.fn) << "(" << c.x << ")";
    EXPECT_TRUE(same(wide, truth(c.fn, c.x))) << name(c.fn) << "(" << c.x << ")";
  }
}

// The built cases are as hard as their comments say.
TEST(CrMath, HardCasesAreHard) {
  for (const Case& c : hard_cases())
    EXPECT_LT(midpoint_distance(c.fn, c.x), 0x1p-40) << name(c.fn) << "(" << c.x << ")";
}

// The tests' splitmix64 stream, with the draws these cases need: the same
// cases every run.
struct Random : result_class::Rng {
  // Uniform in [a, b).
  double uniform(double a, double b) {
    return a + (b - a) * std::ldexp(static_cast<double>(next() >> 11), -53);
  }
  // A random significand scaled by 2^e, e uniform in [lo, hi].
  double binade(int lo, int hi) {
    const int e = lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    return std::ldexp(1.0 + std::ldexp(static_cast<double>(next() >> 12), -52), e);
  }
  // Any finite double of the given sign rule, every bit pattern alike.
  double bits() {
    for (;;) {
      const double x = std::bit_cast<double>(next());
      if (std::isfinite(x)) return x;
    }
  }
};

// Case i of a function's random set: in 4 of 10 the suite's domain, in 4
// every binade the function is most used on, in 2 every finite double
// (MPFR's reduction of huge arguments is slow).
double random_case(Fn fn, Random& g, std::uint64_t i) {
  const int part = i % 10 < 4 ? 0 : i % 10 < 8 ? 1 : 2;
  if (fn == Fn::log) {
    if (part == 0) return g.uniform(0.5, 64.0);
    if (part == 1) return 1.0 + (g.next() & 1 ? 1 : -0.5) * g.binade(-53, -1);
    return std::fabs(g.bits());
  }
  const double sign = g.next() & 1 ? 1.0 : -1.0;
  if (part == 0) return sign * g.uniform(0.0, 4.0);
  if (part == 1) return sign * g.binade(-27, 20);
  return g.bits();
}

std::uint64_t random_count() {
  const char* s = std::getenv("NUMERIC_CR_CASES");
  return s != nullptr ? std::strtoull(s, nullptr, 10) : NUMERIC_CR_DEFAULT_CASES;
}

void random_test(Fn fn, std::uint64_t seed) {
  const std::uint64_t count = random_count();
  constexpr int tasks = 64;
  std::vector<std::string> failures(tasks);
  std::vector<std::uint64_t> open(tasks, 0);
  run_tasks(tasks, [&](int t) {
    Random g{{seed * 1000 + static_cast<std::uint64_t>(t)}};
    const std::uint64_t first = count * static_cast<std::uint64_t>(t) / tasks;
    const std::uint64_t last = count * static_cast<std::uint64_t>(t + 1) / tasks;
    for (std::uint64_t i = first; i < last; ++i) {
      const double x = random_case(fn, g, i);
      const double want = truth(fn, x);
      std::string m = check(fn, x, want);
      // Every 16th case also through the wide evaluation alone.
      double r = 0;
      if (m.empty() && i % 16 == 0 && (fn == Fn::log ? x > 0 && x != 1 : std::fabs(x) >= 0x1p-26) &&
          (!cr::detail::rounded(fn, x, true, r) || !same(r, want))) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "wide %s(%a) fails\n", name(fn), x);
        m = buf;
      }
      if (!m.empty() && failures[static_cast<std::size_t>(t)].size() < 2000)
        failures[static_cast<std::size_t>(t)] += m;
      if ((fn == Fn::log ? x > 0 && x != 1 : std::fabs(x) >= 0x1p-26) &&
          !cr::detail::rounded(fn, x, false, r))
        ++open[static_cast<std::size_t>(t)];
    }
    // MPFR's caches of constants belong to the worker thread, which ends
    // without freeing them.
    mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
  });
  std::string all;
  std::uint64_t opened = 0;
  for (int t = 0; t < tasks; ++t) {
    all += failures[static_cast<std::size_t>(t)];
    opened += open[static_cast<std::size_t>(t)];
  }
  EXPECT_EQ(all, "");
#if NUMERIC_CR_COARSE_FAST
  // The coarse fast evaluation must leave enough arguments open to test the
  // hand-over.
  EXPECT_GT(opened, count / 200);
#endif
  // The rate at which the fast evaluation hands over to the wide one.
  std::printf("%s: %llu random cases, %llu left to the wide evaluation\n", name(fn),
              static_cast<unsigned long long>(count), static_cast<unsigned long long>(opened));
}

TEST(CrMathRandom, Cos) { random_test(Fn::cos, 1); }
TEST(CrMathRandom, Sin) { random_test(Fn::sin, 2); }
TEST(CrMathRandom, Log) { random_test(Fn::log, 3); }

// The error bounds themselves: the exact value lies within err of the
// evaluation, both widths, on random arguments (MPFR at 800 bits).
TEST(CrMath, EnclosuresHold) {
  Random g{{7}};
  mpfr_set_emin(mpfr_get_emin_min());
  mpfr_set_emax(mpfr_get_emax_max());
  mpfr_t a, y, w, t;
  mpfr_inits2(800, a, y, w, t, static_cast<mpfr_ptr>(nullptr));
  std::vector<Case> cases = hard_cases();
  for (const Case& c : literature_cases()) cases.push_back(c);
  for (std::uint64_t i = 0; i < 30000; ++i) {
    const Fn fn = static_cast<Fn>(i % 3);
    double x = random_case(fn, g, i / 3);
    if (fn == Fn::log ? x > 0 && x != 1 : std::fabs(x) >= 0x1p-26) cases.push_back({fn, x});
  }
  for (const Case& c : cases) {
    for (bool wide : {false, true}) {
      const cr::detail::Enclosure e = cr::detail::evaluate(c.fn, c.x, wide);
      mpfr_set_d(a, c.x, MPFR_RNDN);
      mpfr_fn(c.fn, y, a);
      ASSERT_EQ(e.neg, mpfr_sgn(y) < 0) << name(c.fn) << "(" << c.x << ")";
      mpfr_abs(y, y, MPFR_RNDN);
      mpfr_set_ui(w, 0, MPFR_RNDN);
      for (int k = e.limbs - 1; k >= 0; --k) {
        mpfr_mul_2ui(w, w, 64, MPFR_RNDN);
        mpfr_set_ui(t, static_cast<unsigned long>(e.w[k] >> 32), MPFR_RNDN);
        mpfr_mul_2ui(t, t, 32, MPFR_RNDN);
        mpfr_add(w, w, t, MPFR_RNDN);
        mpfr_add_ui(w, w, static_cast<unsigned long>(e.w[k] & 0xFFFFFFFFu), MPFR_RNDN);
      }
      mpfr_mul_2si(w, w, e.exp, MPFR_RNDN);
      mpfr_sub(t, y, w, MPFR_RNDN);
      mpfr_abs(t, t, MPFR_RNDN);
      mpfr_mul_2si(t, t, -e.exp, MPFR_RNDN);
      ASSERT_LE(mpfr_get_d(t, MPFR_RNDU), static_cast<double>(e.err))
          << name(c.fn) << "(" << c.x << ")" << (wide ? " wide" : "");
    }
  }
  mpfr_clears(a, y, w, t, static_cast<mpfr_ptr>(nullptr));
}

}  // namespace
