// "%.15E" by std::to_chars (format_e15) against the C runtime's snprintf,
// the way format_e15 wrote it before; both exact, so only the time differs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "common/format.h"

namespace {

// snprintf's digits, the exponent widened to three digits.
int snprintf_e15(double v, char* buf) {
  char tmp[format_buffer_size];
  int len = std::snprintf(tmp, sizeof tmp, "%.15E", v);
  const char* e = std::strchr(tmp, 'E');
  int mant = static_cast<int>(e - tmp);
  const char* digits = e + 2;
  while (digits[0] == '0' && digits[1] != '\0') ++digits;
  int have = len - static_cast<int>(digits - tmp);
  int pad = 3 > have ? 3 - have : 0;
  std::memcpy(buf, tmp, static_cast<std::size_t>(mant) + 2);
  int n = mant + 2;
  for (int i = 0; i < pad; ++i) buf[n++] = '0';
  std::memcpy(buf + n, digits, static_cast<std::size_t>(have) + 1);
  return n + have;
}

// Values of the size the reports print (errors, solutions, sums), and
// doubles from random bit patterns over the whole range.
std::vector<double> values(bool whole_range) {
  std::mt19937_64 gen(20261220);
  std::vector<double> v;
  while (v.size() < 4096) {
    double x;
    if (whole_range) {
      std::uint64_t bits = gen();
      std::memcpy(&x, &bits, sizeof x);
      if (!std::isfinite(x)) continue;
    } else {
      x = std::ldexp(static_cast<double>(gen() >> 11), static_cast<int>(gen() % 60) - 90);
    }
    v.push_back(x);
  }
  return v;
}

template <bool kWholeRange>
void BM_ToChars(benchmark::State& state) {
  const std::vector<double> v = values(kWholeRange);
  char buf[format_buffer_size];
  for (auto _ : state) {
    for (double x : v) benchmark::DoNotOptimize(format_e15(x, 3, buf));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(v.size()));
}

template <bool kWholeRange>
void BM_Snprintf(benchmark::State& state) {
  const std::vector<double> v = values(kWholeRange);
  char buf[format_buffer_size];
  for (auto _ : state) {
    for (double x : v) benchmark::DoNotOptimize(snprintf_e15(x, buf));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(v.size()));
}

BENCHMARK(BM_ToChars<false>)->Name("E15/to_chars/report_sized");
BENCHMARK(BM_Snprintf<false>)->Name("E15/snprintf/report_sized");
BENCHMARK(BM_ToChars<true>)->Name("E15/to_chars/whole_range");
BENCHMARK(BM_Snprintf<true>)->Name("E15/snprintf/whole_range");

}  // namespace
