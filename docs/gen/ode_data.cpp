// Data of the ODE figure: the error u - y_n at x = 1.5 of RK and Adams on
// y' = -x^2 y^2, y(0) = 3, against the step size h = 1.5/n, over a wider
// range of n than ode_order's; the report's four lines in a table of their own.
#include <cmath>

#include "common/arith.h"
#include "docs/gen/csv.h"
#include "ode/adams.h"
#include "ode/order.h"
#include "ode/problem.h"
#include "ode/rk.h"

int main(int argc, char** argv) {
  using namespace ode;
  // Declared here: the Bessel function y0 of <cmath> would make the
  // using-directive's y0 ambiguous.
  using ode::y0;
  const char* dir = data_dir(argc, argv);
  set_arith_mode();

  FILE* out = open_csv(dir, "ode.csv", "n,h,err_rk,err_adams");
  // Three step counts per doubling, from 6 to about 8000 steps, where
  // rounding takes over from the truncation error.
  int last = 0;
  for (int j = 0; j <= 31; ++j) {
    const int n = static_cast<int>(std::lround(6 * std::pow(2.0, j / 3.0)));
    if (n == last) continue;
    last = n;
    const double h = to_double((extended(b) - a) / n);
    const double err_rk = to_double(extended(u) - RK(f, a, b, n, y0));
    const double err_adams = to_double(extended(u) - Adams(f, a, b, n, y0));
    std::fprintf(out, "%d,%.17g,%.17g,%.17g\n", n, h, err_rk, err_adams);
  }
  close_csv(out);

  // The program's lines: h = 0.1, 0.05, 0.025, 0.0125 and their orders.
  FILE* rep = open_csv(dir, "ode_report.csv", "n,h,err_rk,ok_rk,err_adams,ok_adams");
  double h = h0;
  for (int k = 0; k < step_sizes; ++k) {
    const int n = steps(a, b, h);
    const double err_rk = to_double(extended(u) - RK(f, a, b, n, y0));
    const double err_adams = to_double(extended(u) - Adams(f, a, b, n, y0));
    std::fprintf(rep, "%d,%.17g,%.17g,%.17g,%.17g,%.17g\n", n, h, err_rk, ORK(f, a, b, n, y0, r, u),
                 err_adams, OAdams(f, a, b, n, y0, r, u));
    h = h / 2;
  }
  close_csv(rep);
  return 0;
}
