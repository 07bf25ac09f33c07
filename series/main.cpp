// series_psi: partial sums of psi(x) = sum 1/(k(k+x)) over k = 1 ... 999,999
// for seven values of x.
#include "common/report.h"
#include "series/psi.h"

int main() {
  report_init(ExponentRule::environment);
  const double x[7] = {0, 0.5, 1, 1.4142135623730951, 10, 100, 300};
  double s[7];
  psi_sums(x, 7, s);
  for (int i = 0; i < 7; ++i) report_printf("x=%.15E,y=%.15E\n", x[i], s[i]);
  closing_pause();
  return 0;
}
