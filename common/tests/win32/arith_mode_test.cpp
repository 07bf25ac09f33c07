// The start-up arithmetic mode from the x87 states a Windows program may be
// handed: 64-bit Windows starts the unit at 53 bits, Wine at 64, so only the
// explicit set at start-up gives the same digits on both.
#include <gtest/gtest.h>

#include "common/arith.h"
#include "common/report.h"

namespace {

// A fresh start with this control word: no exception flags pending, which
// an unmasked one would otherwise raise at once.
void load_control_word(unsigned short cw) { __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(cw)); }

TEST(ArithModeWindows, SetFromAnyStartWord) {
  const struct {
    unsigned short start;
    const char* what;
  } cases[] = {
      {0x027F, "53 bits, nearest: 64-bit Windows"},
      {0x037F, "64 bits, nearest: Wine"},
      {0x007F, "24 bits, nearest"},
      {0x0F7F, "64 bits, toward zero"},
      {0x0A7F, "53 bits, upward"},
      {0x0240, "53 bits, nearest, every exception unmasked"},
  };
  for (const auto& c : cases) {
    load_control_word(c.start);
    report_init(ExponentRule::three_digit);
    unsigned cw = x87_control_word();
    EXPECT_EQ(cw & 0x0300u, 0x0300u) << c.what << ": precision control, 64 bits";
    EXPECT_EQ(cw & 0x0C00u, 0u) << c.what << ": rounding to nearest";
    EXPECT_EQ(cw & 0x003Fu, 0x003Fu) << c.what << ": all exceptions masked";
    if (exact_arith) {
      // 1 + 2^-63 needs the 64th significand bit; any shorter precision
      // gives back 1, and rounding toward zero drops 1 + 2^-64 + 2^-65
      // where nearest rounds it up.
      volatile extended one = 1, tiny = EXT(0x1p-63), tail = EXT(0x1.8p-64);
      EXPECT_NE(one + tiny, one) << c.what;
      EXPECT_EQ(one + tail, one + tiny) << c.what;
    }
  }
}

}  // namespace
