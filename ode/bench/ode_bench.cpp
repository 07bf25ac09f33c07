#include <benchmark/benchmark.h>

#include "common/arith.h"
#include "ode/adams.h"
#include "ode/order.h"

namespace {

constexpr double a = 0, b = 1.5, y0 = 3, u = 0.6857142857142857;

// The program's whole computation: both blocks of four lines.
void BM_OdeOrderReport(benchmark::State& state) {
  set_arith_mode();
  for (auto _ : state) {
    double h = 0.1;
    for (int k = 0; k < 4; ++k, h /= 2) {
      const int n = steps(a, b, h);
      benchmark::DoNotOptimize(ORK(f, a, b, n, y0, 2.0, u));
      benchmark::DoNotOptimize(RK(f, a, b, n, y0));
      benchmark::DoNotOptimize(OAdams(f, a, b, n, y0, 2.0, u));
      benchmark::DoNotOptimize(Adams(f, a, b, n, y0));
    }
  }
}
BENCHMARK(BM_OdeOrderReport)->Unit(benchmark::kMicrosecond);

}  // namespace
