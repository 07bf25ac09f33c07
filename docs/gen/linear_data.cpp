// Data of the two linear-system figures: the matrix of TestSystem9 before
// and after GEWPP (gauss_pivot), and the SOR sweep counts of iter_solve for
// omega = k/50, k = 1 ... 99, with the sweep in which the divergence guard
// trips for the factors that do not converge.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/arith.h"
#include "common/dense_matrix.h"
#include "docs/gen/csv.h"
#include "linear/gewpp.h"
#include "linear/iterative.h"
#include "linear/problem.h"

using namespace linear;

namespace {

constexpr int n = TestSystem9::n;

void write_matrix(FILE* out, const char* name, const double* M) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      std::fprintf(out, "%s,%d,%d,%.17g\n", name, i + 1, j + 1, M[row_length * i + j]);
}

// The triangular factor of gauss_pivot's run, beside the matrix.
double* gewpp_tables(const char* dir) {
  double M[row_length * row_length];
  static double x[n];
  TestSystem9::load(M, row_length, x);
  FILE* out = open_csv(dir, "gewpp.csv", "matrix,row,col,value");
  write_matrix(out, "A", M);
  GEWPP(M, x, n);
  write_matrix(out, "U", M);
  close_csv(out);
  return x;
}

// The sweep of an SOR run in which the guard tripped, and the row, found
// by repeating the run's sweeps; 0 when the run stopped on the change test.
struct Trip {
  int sweep, row;
};

Trip trip_point(const double* const* A, const double* b, double omega, double eps, int N) {
  double x[n] = {}, x_prev[n];
  for (int k = 1; k < N; ++k) {
    const int row = SORSweep(A, b, x, x_prev, n, omega);
    if (Inftynum(x_prev, x, n) < eps) return {0, 0};
    if (row >= 0) return {k, row + 1};
  }
  return {N, 0};
}

}  // namespace

int main(int argc, char** argv) {
  const char* dir = data_dir(argc, argv);
  set_arith_mode();
  const double* x_direct = gewpp_tables(dir);

  DenseMatrix A = dense_alloc(n);
  double* b = alloc_doubles(n);
  double* x0 = alloc_doubles(n);
  TestSystem9::load(A, b);
  std::fill_n(x0, n, 0.0);

  // SOR writes its report to standard output; the tables go to files, so
  // the report is sent away.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  int counts[factors + 1] = {};
  FILE* out = open_csv(dir, "sor.csv", "k,omega,count,converged,trip_sweep,trip_row");
  for (int k = 1; k <= factors; ++k) {
    const double omega = omega_of(k);
    counts[k] = SOR(A, b, x0, n, eps, N, omega);
    const Trip t = trip_point(A, b, omega, eps, N);
    const bool converged = counts[k] < N;
    agree(converged == (t.sweep == 0), "SOR's verdict and the repeated sweeps");
    std::fprintf(out, "%d,%.17g,%d,%d,%d,%d\n", k, omega, counts[k], converged ? 1 : 0, t.sweep, t.row);
  }
  close_csv(out);

  const int best = FINDM(counts, factors + 1);
  out = open_csv(dir, "sor_best.csv", "k,omega,count,gs_count");
  // With omega = 1 every SOR update is the Gauss-Seidel update.
  std::fprintf(out, "%d,%.17g,%d,%d\n", best, omega_of(best), counts[best], counts[50]);
  close_csv(out);

  out = open_csv(dir, "gewpp_solution.csv", "i,x");
  for (int i = 0; i < n; ++i) std::fprintf(out, "%d,%.17g\n", i + 1, x_direct[i]);
  close_csv(out);

  dense_free(A, n);
  free_doubles(b);
  free_doubles(x0);
  return 0;
}
