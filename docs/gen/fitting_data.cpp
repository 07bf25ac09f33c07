// Data of the fitting figure: the ten points of lsq_trig_fit, the fitted
// curve a sin t + b cos t, and the residuals, from the program's routines.
#include <algorithm>
#include <cmath>

#include "common/arith.h"
#include "docs/gen/csv.h"
#include "fitting/problem.h"
#include "fitting/trig_fit.h"

using namespace fitting;

int main(int argc, char** argv) {
  const char* dir = data_dir(argc, argv);
  set_arith_mode();
  double t[points], y[points];
  std::copy_n(t_table, points, t);
  std::copy_n(y_table, points, y);
  double g11, g12, g21, g22, h1, h2, a, b;
  normal_equations(t, y, g11, g12, g21, g22, h1, h2);
  cramer(g11, g12, g21, g22, h1, h2, a, b);
  const double e = MSE(a, b, t, y);

  FILE* out = open_csv(dir, "fit_points.csv", "t,y,fit,residual");
  for (int i = 0; i < points; ++i) {
    const double fit = to_double(f(a, b, t[i]));
    std::fprintf(out, "%.17g,%.17g,%.17g,%.17g\n", t[i], y[i], fit, to_double(extended(y[i]) - fit));
  }
  close_csv(out);

  out = open_csv(dir, "fit_curve.csv", "t,fit");
  for (int i = 0; i <= 300; ++i) {
    const double s = 2.75 * i / 300;
    std::fprintf(out, "%.17g,%.17g\n", s, to_double(f(a, b, s)));
  }
  close_csv(out);

  out = open_csv(dir, "fit_params.csv", "a,b,MSE");
  std::fprintf(out, "%.17g,%.17g,%.17g\n", a, b, e);
  close_csv(out);
  return 0;
}
