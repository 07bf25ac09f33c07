#include "linear/print.h"

#include "common/report.h"

namespace linear {

void Print(std::span<const double> x) {
  const int n = static_cast<int>(x.size());
  for (int j = 0; j < n; ++j) report_printf("x%d=%.15E\n", j + 1, x[j]);
}

}  // namespace linear
