// The printing of a solution vector, shared by both linear-system programs.
#pragma once

#include <span>

namespace linear {

// Print: writes x[0], x[1], ... as the lines "x1=...", "x2=...", one per
// component.
void Print(std::span<const double> x);

}  // namespace linear
