#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "common/arith.h"
#include "linear/gewpp.h"
#include "linear/iterative.h"
#include "linear/test_system9.h"

namespace {

// The reports go to /dev/null while the loop runs; the benchmark's own
// results are written after it, to the restored standard output.
struct QuietStdout {
  int saved;
  QuietStdout() {
    std::fflush(stdout);
    saved = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
  }
};

// iter_solve's whole computation: Gauss-Seidel, then SOR for the 99 factors
// (about 25,000 sweeps).
void BM_IterSolve(benchmark::State& state) {
  set_arith_mode();
  double rows[9][9], b[9], x0[9] = {};
  double* A[9];
  for (int i = 0; i < 9; ++i) {
    for (int j = 0; j < 9; ++j) rows[i][j] = TestSystem9::A[i][j];
    A[i] = rows[i];
    b[i] = TestSystem9::b[i];
  }
  int counts[100] = {};
  QuietStdout quiet;
  for (auto _ : state) {
    GS(A, b, x0, 9, 1e-7, 1000000);
    for (int k = 1; k <= 99; ++k) counts[k] = SOR(A, b, x0, 9, 1e-7, 1000000, to_double(extended(k) / 50));
    benchmark::DoNotOptimize(counts);
  }
}
BENCHMARK(BM_IterSolve)->Unit(benchmark::kMillisecond);

void BM_GEWPP(benchmark::State& state) {
  set_arith_mode();
  double M[81], b[9];
  for (auto _ : state) {
    for (int i = 0; i < 9; ++i) {
      for (int j = 0; j < 9; ++j) M[9 * i + j] = TestSystem9::A[i][j];
      b[i] = TestSystem9::b[i];
    }
    GEWPP(M, b, 9);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_GEWPP);

}  // namespace
