#include "series/psi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "common/arith/arith.h"
#include "common/tests/differential.h"
#include "common/tests/support.h"
#include "series/problem.h"
#include "series/term.h"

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

// (1/k)/(k + x) by its rule: on the x87 unit where there is one, in
// `extended` elsewhere.
double term_by_definition(int k, double x) {
  const differential::ReferenceMode reference;
  return exact_arith ? term_rule<differential::unit>(k, x) : term_rule<extended>(k, x);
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
      const double want = term_by_definition(k, x);
      if (pk(k, x) != want && bad++ == 0) first_k = k, first_x = x;
    }
  }
  EXPECT_EQ(bad, 0) << "first at k = " << first_k << ", x = " << first_x;
}

// One double against another bit for bit, any NaN equal to any NaN.
bool same_double(double a, double b) {
  return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The same 64-bit value held the same way.
bool same_pair(extended_pair a, extended_pair b) {
#if NUMERIC_SOFT_EXTENDED
  return same_double(a.hi, b.hi) && same_double(a.lo, b.lo);
#else
  return a == b;
#endif
}

// The entries of one block against the definition and against the fused
// operations one by one; the count of mismatches, the first one reported.
long check_block(int k, const double* x, int n) {
  extended_pair r[quotient_block];
  double t[quotient_block_xs][quotient_block];
  reciprocal_quotients(k, x, n, r, t);
  long bad = 0;
  for (int j = 0; j < quotient_block; ++j) {
    if (!same_pair(r[j], reciprocal_ext(k + j)) && bad++ == 0) ADD_FAILURE() << "1/k at k = " << k + j;
    for (int i = 0; i < n; ++i) {
      const double want = term_by_definition(k + j, x[i]);
      // sum_ext takes sums below 2^1023 in magnitude only.
      const bool in_range = std::fabs(k + j + x[i]) < 0x1p1023;
      const double fused = in_range ? quotient_to_double(reciprocal_ext(k + j), sum_ext(k + j, x[i])) : want;
      if (!(same_double(t[i][j], want) && same_double(t[i][j], fused)) && bad++ == 0) {
        ADD_FAILURE() << "k = " << k + j << ", x = " << x[i] << ": " << t[i][j] << " against " << want
                      << " and " << fused;
      }
    }
  }
  return bad;
}

// Every term of the program from the blocks the program takes (from k = 1,
// sixteen at a time, all seven x in one call) and from blocks that start
// elsewhere, against the definition and the fused operations one by one.
// Under an emulator every seventh block.
TEST(QuotientBlock, EveryTermOfTheProgram) {
  set_arith_mode();
#if NUMERIC_TESTS_EMULATED
  const int step = 7 * quotient_block;
#else
  const int step = quotient_block;
#endif
  long bad = 0;
  for (int k = 1; k <= 999999; k += step) bad += check_block(k, xs, 7);
  // Starts that are not 1 modulo the block, and x in two calls.
  for (int k = 2; k <= 999999; k += 97 * step) {
    bad += check_block(k, xs, 3);
    bad += check_block(k, xs + 3, 4);
  }
  EXPECT_EQ(bad, 0);
}

// Blocks in which some or all entries leave the fast path: a zero divisor
// (x = -k), divisors beyond the exponents the pairs take, NaN and
// infinite x, sums that cancel to a few bits; k where the block runs past
// the reciprocals' fast range, or starts beyond it; eight x at once.
TEST(QuotientBlock, EntriesOffTheFastPath) {
  set_arith_mode();
  const struct {
    int k;
    std::vector<double> x;
  } cases[] = {
      {1, {-5, -16, 0.5}},
      {100, {-107, -100.5, -99.75, 1e150, -1e150}},
      {1, {0x1p401, 0x1p400, 0x1p-1074, -0x1p-1074}},
      {1000, {std::nan(""), INFINITY, -INFINITY, 1e308}},
      {4096, {-4096 - 0x1p-30, -4100 + 0x1p-40, -4111 - 0x1p-20}},
      {(1 << 20) - 20, {0, 0.5, 300, -(1 << 20) + 10.0}},
      {(1 << 20) - 16, {0, 1, 1e-300}},
      {1 << 25, {0, 1, -(1 << 25) - 3.0, 1e150}},
      {1, {0, 0.25, 0.5, 1, 10, 300, 1000, -9}},
      // Sums near 2^1022 whose quotients by 1/1 fall subnormal, the 64-bit
      // quotient on a halfway point of the subnormals' grid, so that the
      // rule's two roundings differ from one.
      {1,
       {0x1.2882ee1b1012fp+1022, 0x1.71ec17ad03ca9p+1022, 0x1.97fb25b016985p+1022, 0x1.e545db1a0b33ap+1022,
        0x1.38eb297958383p+1022, 0x1.1db11c1481f54p+1022}},
      // The ends of the sums the pairs take: 2^401 just beyond, just below
      // it, and 2^-400 at k = 1 (a sum of 1 + x) as near as doubles reach.
      {1, {0x1p401, 0x1.fffffffffffffp400, -0x1p401, 0x1p400}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_block(c.k, c.x.data(), static_cast<int>(c.x.size())), 0) << "block at k = " << c.k;
  }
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
  // The shared pass over k must give exactly what one loop per x gives:
  // three x, and on one worker nine (two passes of up to eight), among
  // them x whose terms leave the fast path (a zero divisor at k = 5, every
  // divisor beyond the pairs' exponents). The last block holds the stop.
  const std::vector<double> groups[] = {
      {0.5, 10, 300},
      {0, 0.25, 0.5, 1, 10, 300, 1000, -5, 1e150},
  };
#if NUMERIC_TESTS_EMULATED
  // Under an emulator the three only: the nine take twenty seconds there.
  for (const auto& x : std::span(groups, 1)) {
#else
  for (const auto& x : groups) {
#endif
    const ThreadsEnv one("1");
    std::vector<double> s(x.size());
    EXPECT_EQ(psi_sums(x, s), 999999);
    for (std::size_t i = 0; i < x.size(); ++i) {
      double t = 0;
      int k = 1;
      for (; EXT(1.0) / k > EXT(1e-6); ++k) t = to_double(t + extended(pk(k, x[i])));
      EXPECT_EQ(k, 1000000);
      EXPECT_TRUE(same_double(s[i], t)) << x[i] << ": " << s[i] << " against " << t;
    }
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

TEST(PsiSums, InChunksAtAnyWorkerCount) {
  // Whoever computes a chunk or adds it, each sum must come out as psi_sum
  // gives it: one worker doing everything, fewer workers than sums, and
  // more. The nine values take two term blocks of x per chunk and terms
  // off the fast path (a zero divisor at k = 5, divisors beyond the pairs'
  // exponents).
  const struct {
    std::vector<double> x;
    std::vector<int> workers;
  } cases[] = {
#if NUMERIC_TESTS_EMULATED
    // Under an emulator two values at three workers: the seven take six
    // seconds there at one worker.
    {{0.5, 300}, {3}},
#else
    {{std::begin(xs), std::end(xs)}, {1, 3, 8, 15}},
    {{0, 0.25, 0.5, 1, 10, 300, 1000, -5, 1e150}, {4}},
#endif
  };
  for (const auto& c : cases) {
    std::vector<double> want(c.x.size());
    for (std::size_t i = 0; i < c.x.size(); ++i) want[i] = psi_sum(c.x[i]);
    for (const int workers : c.workers) {
      std::vector<double> s(c.x.size());
      EXPECT_EQ(psi_sums_in_chunks(c.x, s, workers), 999999) << workers;
      for (std::size_t i = 0; i < c.x.size(); ++i) {
        EXPECT_TRUE(same_double(s[i], want[i])) << workers << " workers, x = " << c.x[i];
      }
    }
  }
}

// The pipeline at other term counts: a count that ends exactly at the end
// of the ring (every slot filled once), one past it (the first slot taken
// again for one term), one short of it (a last chunk one term short), the
// same around two rings and around one chunk, and a single term, at one,
// two and three workers; each sum as the term-by-term loop gives it, which
// is psi_sum's at the program's count (MatchesTheTermByTermLoop).
TEST(PsiSums, InChunksAtRingBoundaries) {
  constexpr int ring = psi_chunk_ring * psi_chunk_terms;
  const int counts[] = {ring,
                        ring + 1,
                        ring - 1,
                        2 * ring,
                        2 * ring + 1,
                        2 * ring - 1,
                        psi_chunk_terms,
                        psi_chunk_terms + 1,
                        psi_chunk_terms - 1,
                        1};
  const std::vector<double> x = {0.5, 300, -5};
  for (const int terms : counts) {
    std::vector<double> want(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
      double t = 0;
      for (int k = 1; k <= terms; ++k) t = to_double(t + extended(pk(k, x[i])));
      want[i] = t;
    }
    for (const int workers : {1, 2, 3}) {
      std::vector<double> s(x.size(), -1.0);
      psi_sums_in_chunks(x, s, workers, terms);
      for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_TRUE(same_double(s[i], want[i])) << terms << " terms, " << workers << " workers, x = " << x[i]
                                                << ": " << s[i] << ", want " << want[i];
      }
    }
  }
}

}  // namespace
}  // namespace series
