#include <benchmark/benchmark.h>

#include "common/arith.h"
#include "series/problem.h"
#include "series/psi.h"

namespace series {
namespace {

// The program's whole computation: seven sums of 999,999 terms, one pass over k.
void BM_PsiSums(benchmark::State& state) {
  set_arith_mode();
  double s[7];
  for (auto _ : state) {
    psi_sums(xs, s);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_PsiSums)->Unit(benchmark::kMillisecond);

// For comparison: one loop per x calling pk, with its own reciprocal test.
void BM_PsiTermByTerm(benchmark::State& state) {
  set_arith_mode();
  for (auto _ : state) {
    for (double x : xs) {
      double s = 0;
      for (int k = 1; EXT(1.0) / k > EXT(1e-6); ++k) s = to_double(s + extended(pk(k, x)));
      benchmark::DoNotOptimize(s);
    }
  }
}
BENCHMARK(BM_PsiTermByTerm)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace series
