// The built-in data of series_psi: the seven values of x, in the order of
// the report.
#pragma once

namespace series {

// 1.4142135623730951 is the double nearest to sqrt(2).
inline constexpr double xs[7] = {0, 0.5, 1, 1.4142135623730951, 10, 100, 300};

}  // namespace series
