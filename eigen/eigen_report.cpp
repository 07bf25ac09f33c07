#include "eigen/eigen_report.h"

#include "common/dense_matrix.h"
#include "common/report.h"
#include "eigen/jacobi.h"
#include "eigen/messages.h"

const double M[5][5] = {
    {3, 2, 5, 4, 6}, {2, 1, 3, -7, 8}, {5, 3, 2, 5, -4}, {4, -7, 5, 1, 3}, {6, 8, -4, 3, 8},
};

void eigen_report(const double M0[5][5], double eps, int limit) {
  const int n = 5;
  DenseMatrix A = alloc_row_pointers(n);
  DenseMatrix V = alloc_row_pointers(n);
  double* lambda = alloc_doubles(n);
  for (int i = 0; i < n; ++i) {
    A[i] = alloc_doubles(n);
    V[i] = alloc_doubles(n);
  }
  for (int i = 0; i < n; ++i) {
    lambda[i] = 0;
    for (int j = 0; j < n; ++j) A[i][j] = M0[i][j];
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
