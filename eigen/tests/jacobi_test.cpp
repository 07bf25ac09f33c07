#include "eigen/jacobi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "eigen/problem.h"

namespace eigen {
namespace {

// What the rotations did, gathered by the hook.
struct Trace {
  std::vector<std::pair<int, int>> pivots;
  std::vector<double> S;
  bool symmetric = true;    // A[i][j] == A[j][i] bit for bit after every rotation
  bool annihilated = true;  // the pivot and its mirror are exactly zero
};

void record(void* ctx, int k, int p, int q, double S, const DenseMatrix A, int n) {
  auto* tr = static_cast<Trace*>(ctx);
  EXPECT_EQ(k, static_cast<int>(tr->pivots.size()) + 1);
  tr->pivots.emplace_back(p, q);
  tr->S.push_back(S);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (std::memcmp(&A[i][j], &A[j][i], sizeof(double)) != 0) tr->symmetric = false;
  if (!(A[p][q] == 0 && !std::signbit(A[p][q]) && A[q][p] == 0 && !std::signbit(A[q][p])))
    tr->annihilated = false;
}

// A matrix of order n with its eigen-storage, freed on scope exit.
struct Problem {
  int n;
  DenseMatrix A, V;
  double* lambda;
  explicit Problem(int n_, const std::vector<double>& rows) : n(n_), A(dense_alloc(n_)), V(dense_alloc(n_)) {
    lambda = alloc_doubles(n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) A[i][j] = rows[static_cast<std::size_t>(i * n + j)];
  }
  ~Problem() {
    dense_free(A, n);
    dense_free(V, n);
    free_doubles(lambda);
  }
  int run(double eps, int limit, Trace* tr) { return jacobi_run(A, n, eps, lambda, V, limit, record, tr); }
};

std::vector<double> builtin() { return std::vector<double>(&M[0][0], &M[0][0] + n * n); }

TEST(JacobiBuiltIn, PivotSequenceAndStoppingSums) {
  Problem P(5, builtin());
  Trace tr;
  EXPECT_EQ(P.run(eps, jacobi_limit, &tr), 1);
  // The pivot sequence of the program's description, 24 rotations.
  const std::vector<std::pair<int, int>> want = {
      {1, 4}, {1, 3}, {1, 2}, {0, 4}, {0, 2}, {2, 3}, {0, 3}, {0, 2}, {1, 2}, {0, 1}, {2, 4}, {1, 4},
      {2, 3}, {3, 4}, {0, 4}, {1, 3}, {0, 2}, {1, 2}, {2, 4}, {0, 3}, {1, 4}, {0, 1}, {2, 3}, {3, 4}};
  EXPECT_EQ(tr.pivots, want);
  ASSERT_EQ(tr.S.size(), 24u);
  // About 6.6e-7 after the 23rd rotation, 5.2e-8 after the 24th.
  EXPECT_NEAR(tr.S[22], 6.6e-7, 0.05e-7);
  EXPECT_NEAR(tr.S[23], 5.2e-8, 0.05e-8);
  EXPECT_TRUE(tr.symmetric);
  EXPECT_TRUE(tr.annihilated);
}

TEST(JacobiBuiltIn, EigenpairsOfTheMatrix) {
  Problem P(5, builtin());
  Trace tr;
  ASSERT_EQ(P.run(eps, jacobi_limit, &tr), 1);
  const double S = tr.S.back();
  double sum = 0;
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(P.lambda[k], P.A[k][k]);
    sum += P.lambda[k];
    double norm2 = 0, res2 = 0;
    for (int i = 0; i < 5; ++i) {
      norm2 += P.V[i][k] * P.V[i][k];
      long double r = -static_cast<long double>(P.lambda[k]) * P.V[i][k];
      for (int j = 0; j < 5; ++j) r += static_cast<long double>(M[i][j]) * P.V[j][k];
      res2 += static_cast<double>(r * r);
    }
    EXPECT_NEAR(norm2, 1.0, 1e-14) << k;
    // M·V = V·A and V is orthogonal, so the residual of pair k is the norm of
    // the off-diagonal part of column k of the final A, at most sqrt(S).
    EXPECT_LE(std::sqrt(res2), std::sqrt(S) + 1e-13) << k;
    for (int l = 0; l < k; ++l) {
      double dot = 0;
      for (int i = 0; i < 5; ++i) dot += P.V[i][k] * P.V[i][l];
      EXPECT_NEAR(dot, 0.0, 1e-14) << k << "," << l;
    }
  }
  // Every rotation keeps the trace; M's trace is 15.
  EXPECT_NEAR(sum, 15.0, 1e-13);
}

// Small matrices whose rotations are known in closed form.
TEST(Jacobi, ClosedFormCases) {
  const double c = 1 / std::sqrt(2.0);  // within an ulp of cos(pi/4)
  const struct Case {
    const char* name;
    int n;
    std::vector<double> A;
    std::vector<double> lambda;  // exact
    std::vector<double> V;       // row by row; tolerance one ulp
    std::pair<int, int> first_pivot;
  } cases[] = {
      // Already diagonal: one identity rotation at (0, 1), S = 0.
      {"diagonal", 3, {4, 0, 0, 0, -1, 0, 0, 0, 2.5}, {4, -1, 2.5}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1}},
      // Equal diagonal entries: d = 0, t = 1, c = s = 1/sqrt(2).
      {"t=1", 2, {2, 1, 1, 2}, {1, 3}, {c, c, -c, c}, {0, 1}},
      // A negative pivot makes d = -0, which still takes the d >= 0 branch.
      {"d=-0", 2, {2, -1, -1, 2}, {3, 1}, {c, c, -c, c}, {0, 1}},
  };
  for (const Case& k : cases) {
    Problem P(k.n, k.A);
    Trace tr;
    EXPECT_EQ(P.run(0.0, jacobi_limit, &tr), 1) << k.name;
    ASSERT_EQ(tr.pivots.size(), 1u) << k.name;
    EXPECT_EQ(tr.pivots[0], k.first_pivot) << k.name;
    EXPECT_EQ(tr.S[0], 0.0) << k.name;
    for (int i = 0; i < k.n; ++i) {
      EXPECT_EQ(P.lambda[i], k.lambda[static_cast<std::size_t>(i)]) << k.name << " lambda" << i;
      for (int j = 0; j < k.n; ++j) {
        const double want = k.V[static_cast<std::size_t>(i * k.n + j)];
        EXPECT_NEAR(P.V[i][j], want, std::ldexp(1.0, -53)) << k.name << " V" << i << j;
      }
    }
  }
}

// Ties in the pivot search go to the entry met first in row-major order.
TEST(Jacobi, EqualLargestEntries) {
  const struct Case {
    const char* name;
    std::vector<double> A;
    std::pair<int, int> pivot;
  } cases[] = {
      // |A[0][2]| = |A[1][2]|: row 0 comes first, whatever the sign.
      {"same column", {1, 1, -4, 1, 2, 4, -4, 4, 3}, {0, 2}},
      // (0, 2) and (1, 2) tie, (0, 1) is smaller: (0, 2) is met first.
      {"rows", {0, 2, 5, 2, 0, -5, 5, -5, 0}, {0, 2}},
      // The first entry (0, 1) is itself among the largest.
      {"first", {0, 3, 1, 3, 0, -3, 1, -3, 0}, {0, 1}},
  };
  for (const Case& k : cases) {
    Problem P(3, k.A);
    Trace tr;
    P.run(1e-20, 1, &tr);
    ASSERT_EQ(tr.pivots.size(), 1u) << k.name;
    EXPECT_EQ(tr.pivots[0], k.pivot) << k.name;
  }
}

TEST(Jacobi, ToleranceEqualToTheSumConverges) {
  Trace first;
  {
    Problem P(5, builtin());
    P.run(eps, jacobi_limit, &first);
  }
  ASSERT_EQ(first.S.size(), 24u);
  const double S23 = first.S[22];
  const struct {
    double eps;
    std::size_t rotations;
  } cases[] = {
      {S23, 23},                       // eps >= S: equal is enough
      {std::nextafter(S23, 0.0), 24},  // one ulp below: one rotation more
  };
  for (const auto& k : cases) {
    Problem P(5, builtin());
    Trace tr;
    EXPECT_EQ(P.run(k.eps, jacobi_limit, &tr), 1);
    EXPECT_EQ(tr.pivots.size(), k.rotations) << k.eps;
  }
}

// The limit counts rotations: converging on the last allowed one succeeds.
TEST(Jacobi, RotationLimit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct Case {
    const char* name;
    std::vector<double> A;
    double eps;
    int limit;
    int want;
    std::size_t rotations;
  } cases[] = {
      {"converges on the last", builtin(), 1e-7, 24, 1, 24},
      {"one short", builtin(), 1e-7, 23, 0, 23},
      // A NaN off the diagonal makes S a NaN, and eps >= NaN is false.
      {"NaN entry", {1, 2, 0, 2, 1, nan, 0, nan, 3}, 1e-7, 1000, 0, 1000},
      // No sum of squares is below a negative tolerance, not even 0.
      {"negative eps", {1, 0, 0, 0, 2, 0, 0, 0, 3}, -1e-300, 1000, 0, 1000},
  };
  for (const Case& k : cases) {
    const int n = k.A.size() == 25 ? 5 : 3;
    Problem P(n, k.A);
    Trace tr;
    EXPECT_EQ(P.run(k.eps, k.limit, &tr), k.want) << k.name;
    EXPECT_EQ(tr.pivots.size(), k.rotations) << k.name;
  }
}

TEST(Jacobi, PublicEntryMatchesTheRun) {
  Problem P(5, builtin()), Q(5, builtin());
  Trace tr;
  ASSERT_EQ(Jacobi(P.A, 5, eps, P.lambda, P.V), 1);
  ASSERT_EQ(Q.run(eps, jacobi_limit, &tr), 1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(P.lambda[i], Q.lambda[i]);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(P.V[i][j], Q.V[i][j]);
  }
}

}  // namespace
}  // namespace eigen
