// The number formats of the reports, apart from the output so that tests can
// reach them.
#pragma once

#include <cstddef>

// Longest text any of the formats below writes, with its terminating NUL.
inline constexpr std::size_t format_buffer_size = 400;  // "%.4lf" of the largest double needs 314

// "%.15E": sign only when negative, 16 significant digits correctly rounded
// from the exact binary value (ties to even), "E", the exponent's sign and
// at least `exp_digits` exponent digits. Infinity and NaN are written "INF",
// "-INF" and "NAN". Returns the length written to buf (format_buffer_size).
int format_e15(double v, int exp_digits, char* buf);

// "%.Nlf" for N = decimals: fixed point, correctly rounded.
int format_fixed(double v, int decimals, char* buf);
