// What the differential tests of the fast paths share: the arithmetic they
// check them against, and how many random cases they draw.
#pragma once

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/arith/soft_extended.h"

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define NUMERIC_HAVE_X87 1
#else
#define NUMERIC_HAVE_X87 0
#endif

namespace differential {

// The 64-bit arithmetic of the references: the x87 unit's long double where
// there is one, else the software type (the reference then checks the fast
// path against the slow one).
#if NUMERIC_HAVE_X87
using unit = long double;
#else
using unit = soft::Extended;
#endif

// The unit's control word with 64-bit precision, rounding to nearest and
// exceptions masked: the rules of the references. The software build on
// 32-bit x86 runs at 53 bits (set_arith_mode), where the unit's long double
// would round each reference to 53 bits. Each test starts so, and a
// reference computed after set_arith_mode is computed in a ReferenceMode.
#if NUMERIC_HAVE_X87
inline unsigned short reference_control_word() {
  unsigned short cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return static_cast<unsigned short>((cw & ~0x0F00u) | 0x0300u | 0x003Fu);
}
inline void load_control_word(unsigned short cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }

// The references' control word for its lifetime, then the one before it.
class ReferenceMode {
 public:
  ReferenceMode() {
    __asm__ volatile("fnstcw %0" : "=m"(saved_));
    load_control_word(reference_control_word());
  }
  ~ReferenceMode() { load_control_word(saved_); }
  ReferenceMode(const ReferenceMode&) = delete;
  ReferenceMode& operator=(const ReferenceMode&) = delete;

 private:
  unsigned short saved_;
};

class ReferenceModeAtEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { load_control_word(reference_control_word()); }
};
// Once per test program, however many of its files include this header.
inline const bool reference_mode_listened =
    (::testing::UnitTest::GetInstance()->listeners().Append(new ReferenceModeAtEachTest), true);
#else
struct ReferenceMode {
  ReferenceMode() {}
};
#endif

// v in the unit's type, exactly.
inline unit to_unit(soft::Extended v) {
#if NUMERIC_HAVE_X87
  if (v.is_nan()) return std::numeric_limits<long double>::quiet_NaN();
  const long double m = v.is_inf() ? std::numeric_limits<long double>::infinity()
                        : v.is_zero()
                            ? 0.0L
                            : std::ldexp(static_cast<long double>(v.significand()), v.exponent() - 63);
  return v.sign() ? -m : m;
#else
  return v;
#endif
}

// The random cases of each operation: NUMERIC_DIFF_CASES where it is set,
// else the build's number.
inline long cases(long build_cases) {
  const char* s = std::getenv("NUMERIC_DIFF_CASES");
  return s ? std::atol(s) : build_cases;
}

}  // namespace differential
