#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "ode/adams.h"
#include "ode/order.h"
#include "ode/problem.h"
#include "ode/rk.h"

namespace ode {
namespace {

// f with a call counter, to see how often an integrator evaluates F.
int calls = 0;
extended counted_f(double x, double y) {
  ++calls;
  return f(x, y);
}

// f rounded to double before it is handed back.
extended rounded_f(double x, double y) { return to_double(f(x, y)); }

// y' = 4x^3: y = x^4 is a quartic, for which both methods are exact.
extended quartic(double x, double) { return 4.0 * extended(x) * x * x; }

class Ode : public ::testing::Test {
 protected:
  void SetUp() override { calls = 0; }
};

TEST_F(Ode, RightHandSide) {
  const struct {
    double x, y, want;
  } cases[] = {
      {1, 3, -9}, {0.5, 2, -1}, {0, 3, 0}, {0, -7.5, 0}, {0, 1e300, 0}, {-2, 0.5, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(to_double(f(c.x, c.y)), c.want) << c.x << "," << c.y;
}

TEST_F(Ode, RightHandSideIsNotRounded) {
  if (!exact_arith) GTEST_SKIP() << "plain double has nothing beyond the double";
  // 0.1^2 * 3^2 needs more than 53 bits: the extended value is not a double.
  const extended v = f(0.1, 3);
  EXPECT_NE(v, extended(to_double(v)));
}

TEST_F(Ode, AdamsWeighsTheUnroundedValues) {
  if (!exact_arith) GTEST_SKIP() << "plain double has nothing beyond the double";
  // With four steps the multistep step's result moves by a few ulps when F's
  // values are rounded before they are weighted (0.375162602857644 vs ...436);
  // the start-up steps store their stages, so up to three steps nothing moves.
  EXPECT_NE(Adams(f, a, b, 4, y0), Adams(rounded_f, a, b, 4, y0));
  EXPECT_EQ(Adams(f, a, b, 3, y0), Adams(rounded_f, a, b, 3, y0));
}

TEST_F(Ode, CallCounts) {
  // 4 calls per Runge-Kutta step; Adams: 4 per start-up step (at most 3),
  // then 8 per multistep step.
  const struct {
    int n, rk, adams;
  } cases[] = {
      {-3, 0, 0}, {0, 0, 0}, {1, 4, 4}, {2, 8, 8}, {3, 12, 12}, {4, 16, 20}, {15, 60, 108}, {120, 480, 948},
  };
  for (const auto& c : cases) {
    calls = 0;
    RK(counted_f, a, b, c.n, y0);
    EXPECT_EQ(calls, c.rk) << "RK n=" << c.n;
    calls = 0;
    Adams(counted_f, a, b, c.n, y0);
    EXPECT_EQ(calls, c.adams) << "Adams n=" << c.n;
  }
}

TEST_F(Ode, NoStepsReturnY0) {
  // Without a step there is no step size either: nothing is divided by n,
  // so no division by zero (nor 0/0 on an empty interval) is raised.
  const struct {
    double a, b;
    int n;
  } cases[] = {{0, 1.5, 0}, {1, 1, 0}, {0, 1.5, -1}, {0, 1.5, -240}};
  for (const auto& c : cases) {
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(RK(counted_f, c.a, c.b, c.n, 1.25), 1.25) << c.n;
    EXPECT_EQ(Adams(counted_f, c.a, c.b, c.n, -0.5), -0.5) << c.n;
#if defined(FE_DIVBYZERO) && defined(FE_INVALID)  // WebAssembly has no exception flags
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID)) << c.a << "," << c.b << "," << c.n;
#endif
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(Ode, AdamsStartsWithRungeKuttaSteps) {
  // Up to three steps Adams takes only start-up steps: the same bits as RK.
  for (int n : {1, 2, 3}) {
    EXPECT_EQ(Adams(f, a, b, n, y0), RK(f, a, b, n, y0)) << n;
    EXPECT_EQ(Adams(f, 0.25, 2, n, -1.5), RK(f, 0.25, 2, n, -1.5)) << n;
  }
}

TEST_F(Ode, ExactOnAQuartic) {
  // y = x^4 from y(0) = 0: Simpson's rule in RK and the fourth-order
  // multistep formulas in Adams have no truncation error, so only rounding
  // is left. A wrong weight or abscissa would miss by far more.
  const struct {
    double b;
    int n;
  } cases[] = {{1, 1}, {1, 8}, {2, 16}, {1.5, 15}};
  for (const auto& c : cases) {
    const double want = c.b * c.b * c.b * c.b;
    EXPECT_NEAR(RK(quartic, 0, c.b, c.n, 0), want, 1e-14 * want) << c.b << "," << c.n;
    EXPECT_NEAR(Adams(quartic, 0, c.b, c.n, 0), want, 1e-14 * want) << c.b << "," << c.n;
  }
  // One step: k = 0, 0.5, 0.5, 4 and (0 + 1 + 1 + 4)/6 = 1 exactly.
  EXPECT_EQ(RK(quartic, 0, 1, 1, 0), 1.0);
}

TEST_F(Ode, TestProblemFigures) {
  // Three-digit figures of the test problem for a few step counts.
  const struct {
    Integrator I;
    const char* name;
    int n;
    double want, tol;
  } cases[] = {
      {RK, "RK", 1, -3.13, 0.005},   {RK, "RK", 4, 0.690, 0.0005},        {Adams, "Adams", 4, 0.375, 0.0005},
      {RK, "RK", 15, 0.686, 0.0005}, {Adams, "Adams", 15, 0.686, 0.0005},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.I(f, a, b, c.n, y0), c.want, c.tol) << c.name << " n=" << c.n;
  EXPECT_NEAR(u - RK(f, a, b, 15, y0), -1.78e-5, 0.005e-5);
  EXPECT_NEAR(u - Adams(f, a, b, 15, y0), -8.18e-5, 0.005e-5);
}

TEST_F(Ode, StepCounts) {
  // Halving the double 0.1: in extended each quotient lies just below the
  // whole number, which the + 0.5 saves from truncation. (In plain double the
  // quotient rounds onto the whole number.)
  double h = 0.1;
  for (int want : {15, 30, 60, 120}) {
    EXPECT_EQ(steps(a, b, h), want) << h;
    if (exact_arith) {
      EXPECT_LT((extended(b) - a) / h, want) << h;
    }
    h = h / 2;
  }
}

TEST_F(Ode, ErrorAndOrderTable) {
  // The report's lines to three digits; err = u - y_n is negative on each.
  const struct {
    Integrator I;
    double (*O)(RHS, double, double, int, double, double, double);
    int n;
    double err, ok;
  } cases[] = {
      {RK, ORK, 15, -1.78e-5, 4.09},       {RK, ORK, 30, -1.04e-6, 4.05},
      {RK, ORK, 60, -6.29e-8, 4.03},       {RK, ORK, 120, -3.86e-9, 4.01},
      {Adams, OAdams, 15, -8.18e-5, 4.34}, {Adams, OAdams, 30, -4.03e-6, 4.37},
      {Adams, OAdams, 60, -1.95e-7, 4.24}, {Adams, OAdams, 120, -1.03e-8, 4.14},
  };
  for (const auto& c : cases) {
    const double err = to_double(extended(u) - c.I(f, a, b, c.n, y0));
    EXPECT_LT(err, 0) << c.n;
    EXPECT_NEAR(err, c.err, 0.005 * std::fabs(c.err)) << c.n;
    EXPECT_NEAR(c.O(f, a, b, c.n, y0, 2.0, u), c.ok, 0.005) << c.n;
  }
}

TEST_F(Ode, OrderDividesByLogOfTheRatio) {
  // r = 2.4 still integrates with n and 2n steps but divides by log 2.4.
  for (int n : {15, 60}) {
    const double o2 = ORK(f, a, b, n, y0, 2.0, u), o24 = ORK(f, a, b, n, y0, 2.4, u);
    EXPECT_NEAR(o24 * std::log(2.4), o2 * std::log(2.0), 1e-13) << n;
    const double p2 = OAdams(f, a, b, n, y0, 2.0, u), p24 = OAdams(f, a, b, n, y0, 2.4, u);
    EXPECT_NEAR(p24 * std::log(2.4), p2 * std::log(2.0), 1e-13) << n;
  }
}

TEST_F(Ode, OrderIntegratesWithNAnd2NSteps) {
  // 108 calls for 15 Adams steps, 228 for 30.
  OAdams(counted_f, a, b, 15, y0, 2.0, u);
  EXPECT_EQ(calls, 108 + 228);
}

}  // namespace
}  // namespace ode
