// iter_solve: the 9x9 test system by Gauss-Seidel, then by SOR for
// omega = 1/50 ... 99/50, and the factor that needs the fewest sweeps.
#include "common/arith.h"
#include "common/dense_matrix.h"
#include "common/report.h"
#include "linear/iterative.h"
#include "linear/messages.h"
#include "linear/test_system9.h"

int main() {
  report_init(ExponentRule::three_digit);
  const int n = TestSystem9::n;
  DenseMatrix A = dense_alloc(n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) A[i][j] = TestSystem9::A[i][j];
  double* b = alloc_doubles(n);
  for (int i = 0; i < n; ++i) b[i] = TestSystem9::b[i];
  double* x0 = alloc_doubles(n);
  for (int i = 0; i < n; ++i) x0[i] = 0.0;
  const double eps = 1e-7;
  const int N = 1000000;

  GS(A, b, x0, n, eps, N);

  int counts[100] = {};
  report_puts(MSG_SOR_HEADING);
  for (int k = 1; k <= 99; ++k) {
    // k/50 divided in the evaluation precision, then stored as a double.
    const double omega = to_double(extended(k) / 50);
    counts[k] = SOR(A, b, x0, n, eps, N, omega);
  }
  PrintBest(counts, 100, N);

  dense_free(A, n);
  free_doubles(b);
  free_doubles(x0);
  closing_pause();
  return 0;
}
