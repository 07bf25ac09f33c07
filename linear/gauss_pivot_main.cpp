// gauss_pivot: the 9x9 test system solved by Gaussian elimination with
// partial pivoting.
#include "common/report.h"
#include "linear/gewpp.h"
#include "linear/test_system9.h"

int main() {
  report_init(ExponentRule::three_digit);
  // One contiguous array, row length 9; entry (i, j) at 9*i + j.
  double M[81];
  double b[9];
  for (int i = 0; i < 9; ++i) {
    for (int j = 0; j < 9; ++j) M[9 * i + j] = TestSystem9::A[i][j];
    b[i] = TestSystem9::b[i];
  }
  GEWPP(M, b, 9);
  Print(b);
  closing_pause();
  return 0;
}
