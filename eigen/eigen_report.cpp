#include "eigen/eigen_report.h"

#include <algorithm>

#include "common/dense_matrix.h"
#include "common/report.h"
#include "eigen/jacobi.h"
#include "eigen/messages.h"

namespace eigen {

void eigen_report(const double M0[n][n], double eps, int limit) {
  DenseMatrix A = alloc_row_pointers(n);
  DenseMatrix V = alloc_row_pointers(n);
  double* lambda = alloc_doubles(n);
  for (int i = 0; i < n; ++i) {
    A[i] = alloc_doubles(n);
    V[i] = alloc_doubles(n);
  }
  for (int i = 0; i < n; ++i) {
    lambda[i] = 0;
    std::copy_n(M0[i], n, A[i]);
  }

  const int ok = jacobi_run(A, n, eps, lambda, V, limit);
  if (ok) {
    for (int i = 0; i < n; ++i) {
      report_printf("r%d=%.15E\nv%d=(", i + 1, lambda[i], i + 1);
      for (int j = 0; j < n - 1; ++j) report_printf("%.15E,", V[j][i]);
      report_printf("%.15E)\n\n", V[n - 1][i]);
    }
  }

  // The rows of A and V interleaved, as they were allocated.
  for (int i = 0; i < n; ++i) {
    free_doubles(A[i]);
    free_doubles(V[i]);
  }
  free_row_pointers(A);
  free_row_pointers(V);
  free_doubles(lambda);

  if (!ok) report_puts(MSG_FAILED);
}

}  // namespace eigen
