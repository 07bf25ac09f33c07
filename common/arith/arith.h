// The arithmetic of the suite: every operation with a 64-bit significand,
// values rounded to double only where they are stored or passed.
//
// `extended` is the evaluation type. Writing `extended(x)` lifts a double into
// it; a value becomes a double at `to_double`. The software type converts to
// double only explicitly, so its build rejects a store or a double parameter
// that would round without saying so: every rounding point is visible.
//
// The build picks one of three (NUMERIC_ARITHMETIC): the x87 unit's long
// double, the software type soft::Extended with the same results bit for bit,
// or plain double (native speed, different last digits).
#pragma once

#include <cfloat>

#if NUMERIC_SOFT_EXTENDED
#include "common/arith/soft_extended.h"
using extended = soft::Extended;
// A decimal constant with the 64-bit significand, rounded once from its exact
// decimal value at compile time.
#define EXT(literal) (::soft::Extended::from_literal(#literal))
#else
#if NUMERIC_PLAIN_DOUBLE
using extended = double;
#else
using extended = long double;
#endif
// A decimal constant with the 64-bit significand (nearest extended value,
// not the nearest double): EXT(1e-6). The plain-double build rounds it on.
#define EXT(literal) static_cast<extended>(literal##L)
#endif

// π to the 64-bit significand.
inline constexpr extended pi_ext = EXT(3.14159265358979323846264338327950288);

// Rounds an extended value to double (to nearest, ties to even).
constexpr double to_double(extended v) { return static_cast<double>(v); }

// The sum of two doubles rounded to 64 bits, then to double: exactly
// to_double(extended(a) + extended(b)), the step of a running sum. The
// software build takes the hardware's double sum wherever rounding once
// gives the same double, and its own sum elsewhere. The x87 build keeps the
// unit's sum: there the same path took series_psi's loop twice as long.
inline double sum_to_double(double a, double b) {
#if NUMERIC_SOFT_EXTENDED
  return soft::sum_to_double(a, b);
#else
  return to_double(extended(a) + extended(b));
#endif
}

// The square root of x, rounded once to double (IEEE 754's sqrt) on every
// build. Where double arithmetic itself runs on the x87 unit (32-bit x86
// without SSE2), fsqrt would round to 64 bits and the store again to 53.
double sqrt_double(double x);

// The precision control (bits 8 and 9 of the x87 control word) that
// set_arith_mode puts in force: 64 bits where `extended` is the unit's long
// double; 53 bits in the software build where doubles themselves live in the
// unit (32-bit x86 without SSE2), so that each double operation of the
// software type rounds once to double, as its error bounds count and as
// SSE2 does; 0 where the build leaves the unit alone.
inline constexpr unsigned x87_precision_control =
#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__)) && !NUMERIC_PLAIN_DOUBLE && \
    !NUMERIC_SOFT_EXTENDED
    0x0300;
#elif defined(__GNUC__) && defined(__i386__) && FLT_EVAL_METHOD != 0 && NUMERIC_SOFT_EXTENDED
    0x0200;
#else
    0;
#endif

// Puts the x87 unit into the precision above, rounding to nearest, all
// exceptions masked, where the build computes there; does nothing in the
// others. Called first thing in every program and on every worker thread,
// whatever the system started it with (Windows: 53 bits, Linux and Wine: 64).
void set_arith_mode();

// The x87 control word now in force (0 where set_arith_mode leaves the unit
// alone).
unsigned x87_control_word();

// True when this build evaluates with the 64-bit significand.
inline constexpr bool exact_arith = !NUMERIC_PLAIN_DOUBLE;

// True when `extended` is the x87 unit's long double.
inline constexpr bool x87_arith = !NUMERIC_PLAIN_DOUBLE && !NUMERIC_SOFT_EXTENDED;

// True when `extended` is the software type soft::Extended.
inline constexpr bool soft_arith = NUMERIC_SOFT_EXTENDED;
