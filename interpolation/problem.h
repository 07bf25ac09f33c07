// The built-in data of interp_error: the numbers of intervals, in the order
// of the report's blocks.
#pragma once

namespace interp {

inline constexpr int intervals[4] = {5, 10, 20, 40};

}  // namespace interp
