#include "series/psi.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>

#include "common/arith.h"
#include "common/tests/support.h"
#include "series/problem.h"

namespace series {
namespace {

TEST(Pk, ExactAndNearestTerms) {
  const struct {
    int k;
    double x;
    double want;
  } cases[] = {
      {1, 0, 1.0},         {2, 0, 0.25}, {1, 1, 0.5}, {3, 1, 1.0 / 12},  // nearest double to 1/12
      {1, 300, 1.0 / 301},
  };
  for (const auto& c : cases) EXPECT_EQ(pk(c.k, c.x), c.want) << c.k << "," << c.x;
}

TEST(Pk, OneRoundingOfTheQuotient) {
  if (!exact_arith) GTEST_SKIP() << "plain double rounds 1/k first";
  // From exact rational arithmetic, 1/k and the quotient each rounded to 64
  // bits, the quotient then to 53. Both terms lie one ulp from what the
  // product form 1/(k(k+x)) gives: for k = 573 in double (the nearest
  // double, ...48b), for k = 656 in extended (...757).
  const struct {
    int k;
    double x;
    double want;
  } cases[] = {
      {573, 10, 0x1.91c74c92fc48cp-19},
      {656, 300, 0x1.ac08ac6cfe756p-20},
  };
  for (const auto& c : cases) EXPECT_EQ(pk(c.k, c.x), c.want) << c.k << "," << c.x;
}

TEST(Pk, QuotientOfReciprocal) {
  // (1/k)/(k+x) with both parts extended, one rounding at the end: the
  // result is within half an ulp-and-a-bit of the true value 1/(k(k+x)).
  for (int k : {7, 49, 1001, 65537, 999983}) {
    for (double x : {0.5, 1.4142135623730951, 10.0}) {
      long double exact = 1.0L / (static_cast<long double>(k) * (k + static_cast<long double>(x)));
      EXPECT_NEAR(pk(k, x), static_cast<double>(exact), std::ldexp(static_cast<double>(exact), -52));
    }
  }
}

// The term of every (k, x) the program adds, against its defining
// expression: (1/k)/(k + x), both parts and the quotient rounded to 64
// bits, the quotient then to double; on the x87 unit where there is one,
// in `extended` elsewhere. Under an emulator every seventh k.
TEST(Pk, EveryTermOfTheProgram) {
  set_arith_mode();
#if NUMERIC_TESTS_EMULATED
  const int step = 7;
#else
  const int step = 1;
#endif
  long bad = 0;
  int first_k = 0;
  double first_x = 0;
  for (double x : xs) {
    for (int k = 1; k <= 999999; k += step) {
      double want;
#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
      if (exact_arith) {
        volatile long double kk = k;
        want = static_cast<double>((1.0L / kk) / (kk + static_cast<long double>(x)));
      } else
#endif
      {
        want = to_double((EXT(1.0) / k) / (k + extended(x)));
      }
      if (pk(k, x) != want && bad++ == 0) first_k = k, first_x = x;
    }
  }
  EXPECT_EQ(bad, 0) << "first at k = " << first_k << ", x = " << first_x;
}

// The stopping test on the 64-bit 1/k, beside the last term and beyond.
TEST(Pk, ReciprocalAgainstTheThreshold) {
  for (int k = 999990; k <= 1000010; ++k) {
    EXPECT_EQ(reciprocal_ext(k) > EXT(1e-6), EXT(1.0) / k > EXT(1e-6)) << k;
    EXPECT_EQ(reciprocal_ext(k) > EXT(1e-6), k < 1000000) << k;
  }
}

TEST(PsiSums, TermCountAndFigures) {
  const std::span x = xs;
  double s[7];
  EXPECT_EQ(psi_sums(x, s), 999999);
  // The figures to three digits.
  const double want[7] = {1.64, 1.23, 1.00, 0.875, 0.293, 0.0519, 0.0209};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(s[i], want[i], 0.006 * want[i]) << x[i];
  // x = 0: pi^2/6 less the tail of about 1e-6.
  EXPECT_NEAR(std::numbers::pi * std::numbers::pi / 6 - s[0], 1e-6, 1e-9);
  // x = 1 telescopes to 1 - 10^-6 exactly; 999,999 rounded additions put the
  // sum about 4.6e-14 above it.
  EXPECT_LT(s[2], 1.0);
  double drift = s[2] - (1 - 1e-6);
  if (exact_arith) {
    EXPECT_NEAR(drift, 4.6e-14, 0.1e-14);
  } else {
    EXPECT_LT(std::fabs(drift), 1e-12);
  }
}

TEST(PsiSums, MatchesTheTermByTermLoop) {
  // The shared pass over k must give exactly what one loop per x gives.
  const double x[3] = {0.5, 10, 300};
  double s[3];
  psi_sums(x, s);
  for (int i = 0; i < 3; ++i) {
    double t = 0;
    int k = 1;
    for (; EXT(1.0) / k > EXT(1e-6); ++k) t = to_double(t + extended(pk(k, x[i])));
    EXPECT_EQ(k, 1000000);
    EXPECT_EQ(s[i], t) << x[i];
  }
}

TEST(PsiSums, SameSumsAtEveryThreadCount) {
  // One task per x, or runs of consecutive x in one pass when there are
  // fewer workers: every split gives each x the sum psi_sum gives it.
  double want[7];
  for (int i = 0; i < 7; ++i) want[i] = psi_sum(xs[i]);
  for_each_thread_setting([&](const std::string& setting) {
    double s[7];
    EXPECT_EQ(psi_sums(xs, s), 999999) << setting;
    for (int i = 0; i < 7; ++i) EXPECT_EQ(s[i], want[i]) << setting << ", x = " << xs[i];
  });
}

}  // namespace
}  // namespace series
