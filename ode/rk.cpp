#include "ode/rk.h"

namespace ode {

double RKstep(RHS F, double x, double y, double h) {
  const extended H = h;
  // Each stage is rounded to double as it is stored; the argument sums are
  // formed in extended and rounded once, at the call.
  const double k1 = to_double(F(x, y));
  const double k2 = to_double(F(to_double(x + H / 2), to_double(y + H * k1 / 2)));
  const double k3 = to_double(F(to_double(x + H / 2), to_double(y + H * k2 / 2)));
  const double k4 = to_double(F(to_double(x + H), to_double(y + H * k3)));
  return to_double(y + H * (((k1 + 2.0 * extended(k2)) + 2.0 * extended(k3)) + k4) / 6.0);
}

double RK(RHS F, double a, double b, int n, double y0) {
  // No step, no step size: h = (b - a)/0 would raise a division by zero.
  if (n <= 0) return y0;
  const double h = to_double((extended(b) - a) / n);
  double x = a;
  double y = y0;
  for (int i = 0; i < n; ++i) {
    y = RKstep(F, x, y, h);
    // Repeated addition, never a + i*h: the last abscissa may miss b by an ulp.
    x = to_double(extended(x) + h);
  }
  return y;
}

}  // namespace ode
