#include <benchmark/benchmark.h>


#include "common/arith.h"
#include "eigen/eigen_report.h"
#include "eigen/jacobi.h"

// The program's computation: the 24 rotations on the built-in matrix.
static void BM_JacobiBuiltIn(benchmark::State& state) {
  set_arith_mode();
  DenseMatrix A = dense_alloc(5), V = dense_alloc(5);
  double* lambda = alloc_doubles(5);
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) A[i][j] = M[i][j];
    benchmark::DoNotOptimize(Jacobi(A, 5, 1e-7, lambda, V));
    benchmark::ClobberMemory();
  }
  dense_free(A, 5);
  dense_free(V, 5);
  free_doubles(lambda);
}
BENCHMARK(BM_JacobiBuiltIn)->Unit(benchmark::kMicrosecond);

// One rotation's cost, from a run that never converges (negative tolerance).
static void BM_JacobiRotations(benchmark::State& state) {
  set_arith_mode();
  DenseMatrix A = dense_alloc(5), V = dense_alloc(5);
  double* lambda = alloc_doubles(5);
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) A[i][j] = M[i][j];
    benchmark::DoNotOptimize(jacobi_run(A, 5, -1.0, lambda, V, 100000));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  dense_free(A, 5);
  dense_free(V, 5);
  free_doubles(lambda);
}
BENCHMARK(BM_JacobiRotations)->Unit(benchmark::kMillisecond);
