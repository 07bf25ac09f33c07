#include <benchmark/benchmark.h>

#include "common/arith.h"
#include "series/psi.h"

// The program's whole computation: seven sums of 999,999 terms.
static void BM_PsiSums(benchmark::State& state) {
  set_arith_mode();
  const double x[7] = {0, 0.5, 1, 1.4142135623730951, 10, 100, 300};
  double s[7];
  for (auto _ : state) {
    psi_sums(x, 7, s);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_PsiSums)->Unit(benchmark::kMillisecond);
