// The arithmetic of the suite: every operation with a 64-bit significand,
// values rounded to double only where they are stored or passed.
//
// `extended` is the evaluation type. Writing `extended(x)` lifts a double into
// it; a value becomes a double only at a store into a double variable, at a
// double parameter, or at `to_double`, so every rounding point is visible.
#pragma once

#if NUMERIC_PLAIN_DOUBLE
using extended = double;
#else
using extended = long double;
#endif

// A decimal constant with the 64-bit significand (nearest extended value,
// not the nearest double): EXT(1e-6).
#define EXT(literal) static_cast<extended>(literal##L)

// π to the 64-bit significand.
inline constexpr extended pi_ext = EXT(3.14159265358979323846264338327950288);

// Rounds an extended value to double (to nearest, ties to even).
constexpr double to_double(extended v) { return static_cast<double>(v); }

// Puts the x87 unit into 64-bit precision, rounding to nearest, all
// exceptions masked. Called first thing in every program.
void set_arith_mode();

// The x87 control word now in force (0 where there is no x87 unit).
unsigned x87_control_word();

// True when this build evaluates with the 64-bit significand.
inline constexpr bool exact_arith = !NUMERIC_PLAIN_DOUBLE;
