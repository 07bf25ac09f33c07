// The built-in data of lsq_trig_fit: ten points, abscissae t (arguments of
// sin and cos) and measured values y.
#pragma once

namespace fitting {

inline constexpr int points = 10;

inline constexpr double t_table[points] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5};
inline constexpr double y_table[points] = {1.284, 1.648, 2.117, 2.718, 3.427,
                                           2.798, 3.534, 4.456, 5.465, 5.894};

}  // namespace fitting
