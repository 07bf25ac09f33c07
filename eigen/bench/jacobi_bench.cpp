#include <benchmark/benchmark.h>

#include "common/arith.h"
#include "eigen/eigen_report.h"
#include "eigen/jacobi.h"

namespace {

// The program's working storage, refilled from the built-in matrix per run.
struct Storage {
  DenseMatrix A = dense_alloc(5), V = dense_alloc(5);
  double* lambda = alloc_doubles(5);
  void load() {
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) A[i][j] = M[i][j];
  }
  ~Storage() {
    dense_free(A, 5);
    dense_free(V, 5);
    free_doubles(lambda);
  }
};

// The program's computation: the 24 rotations on the built-in matrix.
void BM_JacobiBuiltIn(benchmark::State& state) {
  set_arith_mode();
  Storage s;
  for (auto _ : state) {
    s.load();
    benchmark::DoNotOptimize(Jacobi(s.A, 5, 1e-7, s.lambda, s.V));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_JacobiBuiltIn)->Unit(benchmark::kMicrosecond);

// One rotation's cost, from a run that never converges (negative tolerance).
void BM_JacobiRotations(benchmark::State& state) {
  set_arith_mode();
  Storage s;
  for (auto _ : state) {
    s.load();
    benchmark::DoNotOptimize(jacobi_run(s.A, 5, -1.0, s.lambda, s.V, 100000));
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_JacobiRotations)->Unit(benchmark::kMillisecond);

}  // namespace
