// interp_error: maximum error of Lagrange interpolation of 1/(1 + x^2) on
// equally spaced and Chebyshev nodes, for 5, 10, 20 and 40 intervals.
#include "common/report.h"
#include "interpolation/interp.h"
#include "interpolation/messages.h"
#include "interpolation/problem.h"

int main() {
  report_init(ExponentRule::environment);
  for (int n : interp::intervals) {
    report_printf(MSG_NODES, n);
    report_printf(MSG_MAX1, interp::MAX1(n));
    report_printf(MSG_MAX2, interp::MAX2(n));
  }
  closing_pause();
  return 0;
}
