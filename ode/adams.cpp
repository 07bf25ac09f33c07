#include "ode/adams.h"

namespace ode {

double Adams(RHS F, double a, double b, int n, double y0) {
  // No step, no step size: h = (b - a)/0 would raise a division by zero.
  if (n <= 0) return y0;
  const double h = to_double((extended(b) - a) / n);
  const extended H = h;
  double x = a;
  // History: y3 = y_{i-3}, y2 = y_{i-2}, y1 = y_{i-1}, yi = y_i, yn = y_{i+1}.
  double y3 = y0, y2 = y0, y1 = y0, yi = y0, yn = y0;
  for (int i = 0; i < n; ++i) {
    y3 = y2;
    y2 = y1;
    y1 = yi;
    yi = yn;
    if (i <= 2) {
      yn = RKstep(F, x, yi, h);
    } else {
      // Earlier abscissae from the current x: 2h as h + h, 3h as 3*h.
      const double xm1 = to_double(x - H);
      const double xm2 = to_double(x - (H + H));
      const double xm3 = to_double(x - 3.0 * H);
      const double xp1 = to_double(x + H);
      // The values of F enter the weights unrounded; only the partial sums
      // after the first three terms are stored.
      double s = to_double(55.0 * F(x, yi));
      s = to_double(s - 59.0 * F(xm1, y1));
      s = to_double(37.0 * F(xm2, y2) + s);
      const double p = to_double(yi + (s - 9.0 * F(xm3, y3)) * H / 24.0);
      s = to_double(9.0 * F(xp1, p));
      s = to_double(19.0 * F(x, yi) + s);
      s = to_double(s - 5.0 * F(xm1, y1));
      yn = to_double(yi + (F(xm2, y2) + s) * H / 24.0);
    }
    x = to_double(extended(x) + h);
  }
  return yn;
}

}  // namespace ode
