#include "linear/gewpp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/tests/support.h"
#include "linear/print.h"
#include "linear/problem.h"
#include "linear/tests/exact.h"

namespace linear {
namespace {

// TestSystem9 copied as gauss_pivot copies it, then reduced and solved.
class SolvedTestSystem9 : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSystem9::load(M, row_length, b);
    GEWPP(M, b, 9);
  }
  double M[81], b[9];
};

TEST(TestSystem9, StrictlyDiagonallyDominantByRows) {
  for (int i = 0; i < 9; ++i) {
    double off = 0;
    for (int j = 0; j < 9; ++j)
      if (j != i) off += std::fabs(TestSystem9::A[i][j]);
    EXPECT_GT(std::fabs(TestSystem9::A[i][i]) - off, 0) << "row " << i;
  }
}

TEST_F(SolvedTestSystem9, SolutionTo14Digits) {
  long double x[9];
  exact::solution(x);
  // The three-digit figures of the exact solution.
  const double rough[9] = {-0.289, 0.345, -0.713, -0.221, -0.430, 0.154, -0.0578, 0.201, 0.290};
  for (int i = 0; i < 9; ++i) {
    const double half_unit = 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(rough[i]))) - 2);
    EXPECT_NEAR(static_cast<double>(x[i]), rough[i], half_unit) << "x" << i + 1;
    EXPECT_LE(std::fabs(b[i] - x[i]), 1e-14L * std::fabs(x[i])) << "x" << i + 1;
  }
}

TEST_F(SolvedTestSystem9, NeedsNoInterchange) {
  // Without interchanges the pivots are ratios of successive leading
  // principal minors; any interchange would change them (the candidates
  // below the diagonal are all smaller: 13, 9, 10, 30, 7, 30, 0.53, 2.44).
  long double u[9];
  exact::pivots(u);
  const double rough[9] = {31, 29.5, 28.3, 75.5, 44.6, 45.9, 21.4, 26.4, 27.4};
  for (int k = 0; k < 9; ++k) {
    EXPECT_NEAR(static_cast<double>(u[k]), rough[k], 0.05) << k;
    EXPECT_LE(std::fabs(M[9 * k + k] - u[k]), 1e-13L * u[k]) << "pivot " << k;
  }
  // Row 0 of the factor is row 0 of A, and below the diagonal all is zero.
  for (int j = 0; j < 9; ++j) EXPECT_EQ(M[j], TestSystem9::A[0][j]);
  for (int i = 1; i < 9; ++i)
    for (int j = 0; j < i; ++j) EXPECT_EQ(M[9 * i + j], 0.0) << i << "," << j;
}

// Small systems in the leading block of the 9-column array, b = A * (1, 2, 3).
// Everything outside the leading n x n block holds a marker that must survive.
TEST(GEWPP, PivotChoiceOnSmallSystems) {
  constexpr double marker = -777.25;
  struct Case {
    const char* what;
    double A[3][3];
    int pivot_row;  // original row expected at the top of the factor
  } cases[] = {
      {"largest magnitude is negative", {{0.5, 1, 2}, {0, 3, 1}, {-0.75, 1, 1}}, 2},
      {"tie below the diagonal: upper one", {{1, 1, 1}, {-2, 1, 3}, {2, 4, 1}}, 1},
      {"tie with the diagonal: no interchange", {{2, 1, 1}, {1, 3, 1}, {-2, 1, 4}}, 0},
  };
  for (const Case& c : cases) {
    double M[81], b[9];
    for (double& v : M) v = marker;
    for (double& v : b) v = marker;
    for (int i = 0; i < 3; ++i) {
      b[i] = 0;
      for (int j = 0; j < 3; ++j) {
        M[9 * i + j] = c.A[i][j];
        b[i] += c.A[i][j] * (j + 1);
      }
    }
    GEWPP(M, b, 3);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(M[j], c.A[c.pivot_row][j]) << c.what;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], i + 1, 1e-15 * (i + 1)) << c.what;
    EXPECT_EQ(M[9 * 1 + 0], 0.0) << c.what;
    EXPECT_EQ(M[9 * 2 + 0], 0.0) << c.what;
    EXPECT_EQ(M[9 * 2 + 1], 0.0) << c.what;
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 9; ++j)
        if (i >= 3 || j >= 3) {
          EXPECT_EQ(M[9 * i + j], marker) << c.what << " at " << i << "," << j;
        }
    for (int i = 3; i < 9; ++i) EXPECT_EQ(b[i], marker) << c.what;
  }
}

// A singular matrix is not detected: the zero pivot of the last step is
// divided by, as IEEE 754 has it. [[1, 2], [2, 4]] takes row 1 as the pivot
// row, leaves 0 in the last diagonal entry and b0 - b1/2 beside it.
TEST(GEWPP, SingularMatrixGivesInfinitiesOrNaNs) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct Case {
    const char* what;
    double b0, b1;
    double x0, x1;
  } cases[] = {
      {"inconsistent: 0.5/0, then (1 - 4 inf)/2", 1, 1, -inf, inf},
      {"consistent: 0/0", 1, 2, std::nan(""), std::nan("")},
  };
  for (const Case& c : cases) {
    double M[81] = {1, 2, 0, 0, 0, 0, 0, 0, 0, 2, 4};
    double b[9] = {c.b0, c.b1};
    GEWPP(M, b, 2);
    EXPECT_EQ(M[9 + 1], 0.0) << c.what;
    if (std::isnan(c.x0)) {
      EXPECT_TRUE(std::isnan(b[0]) && std::isnan(b[1])) << c.what << ": " << b[0] << "," << b[1];
    } else {
      EXPECT_EQ(b[0], c.x0) << c.what;
      EXPECT_EQ(b[1], c.x1) << c.what;
    }
  }
}

TEST(GEWPP, OrderOne) {
  double M[81] = {4};
  double b[9] = {-3};
  GEWPP(M, b, 1);
  EXPECT_EQ(b[0], -0.75);
  EXPECT_EQ(M[0], 4);
}

TEST(Print, NineNumberedLines) {
  const double x[9] = {1, 0.5, -0.25, 0, 300, 1e-7, 1e100, 1e-300, -2};
  const std::string out = capture_stdout([&] { Print(x); });
  EXPECT_EQ(out,
            "x1=1.000000000000000E+000\n"
            "x2=5.000000000000000E-001\n"
            "x3=-2.500000000000000E-001\n"
            "x4=0.000000000000000E+000\n"
            "x5=3.000000000000000E+002\n"
            "x6=1.000000000000000E-007\n"
            "x7=1.000000000000000E+100\n"
            "x8=1.000000000000000E-300\n"
            "x9=-2.000000000000000E+000\n");
}

}  // namespace
}  // namespace linear
