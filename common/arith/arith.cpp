#include "common/arith/arith.h"

#include <cfloat>
#include <cmath>

#include "common/arith/x87_word.h"

// Double arithmetic on the x87 unit itself, with its excess precision.
#if defined(__GNUC__) && defined(__i386__) && FLT_EVAL_METHOD != 0
#define X87_DOUBLES 1
#endif

double sqrt_double(double x) {
#ifdef X87_DOUBLES
  // One fsqrt under precision control 53 bits, rounding to nearest, rounds
  // once, to double; the exponent range stays wide, but no root of a double
  // leaves double's. Then the control word as it was.
  const unsigned short cw = x87::read_word();
  const unsigned short cw53 = static_cast<unsigned short>((cw & ~0x0F00u) | 0x0200u);
  double r;
  __asm__ volatile("fldcw %2\n\tfsqrt\n\tfldcw %3" : "=t"(r) : "0"(x), "m"(cw53), "m"(cw));
  return r;
#else
  return std::sqrt(x);
#endif
}

void set_arith_mode() {
#if NUMERIC_X87_WORD
  // Only a build that computes in the unit sets it: the software build with
  // SSE2 doubles must not depend on (or be disturbed by) its state. Written
  // with fnstcw/fldcw: 64-bit Windows starts the unit at 53 bits and its
  // runtime refuses to change the precision there.
  if constexpr (x87_precision_control != 0)
    x87::load_word(x87::with_precision(x87::read_word(), x87_precision_control));
#endif
}

unsigned x87_control_word() {
#if NUMERIC_X87_WORD
  if constexpr (x87_precision_control != 0) return x87::read_word();
#endif
  return 0;
}
