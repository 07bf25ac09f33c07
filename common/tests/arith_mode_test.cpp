// The start-up arithmetic mode from any x87 state a program may be handed:
// Windows starts the unit at 53 bits, Linux and Wine at 64, so only the
// explicit set at start-up gives the same digits everywhere. Each case but
// the one of the build's own word loads a state that differs from the
// wanted one first, so that a start-up which changes nothing fails.
#include <gtest/gtest.h>

#include "common/arith/arith.h"
#include "common/program.h"

namespace {

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))

// A fresh start with this control word: no exception flags pending, which
// an unmasked one would otherwise raise at once.
void load_control_word(unsigned short cw) { __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(cw)); }

TEST(ArithMode, SetFromAnyStartWord) {
  if (x87_precision_control == 0) GTEST_SKIP() << "this build's arithmetic leaves the x87 unit alone";
  const bool bits64 = x87_precision_control == 0x0300;
  const struct {
    unsigned short start;
    const char* what;
  } starts[] = {
      {0x027F, "53 bits, nearest: Windows"},
      {0x037F, "64 bits, nearest: Linux and Wine"},
      {0x0A7F, "53 bits, upward"},
      {0x007F, "24 bits, nearest"},
      {0x0F7F, "64 bits, toward zero"},
      {0x077F, "64 bits, downward"},
      {0x0240, "53 bits, nearest, every exception unmasked"},
  };
  const struct {
    void (*start_up)();
    const char* what;
  } paths[] = {
      {set_arith_mode, "set_arith_mode"},
      {[] { start_program(ExponentRule::three_digit); }, "start_program"},
  };
  for (const auto& p : paths) {
    for (const auto& c : starts) {
      load_control_word(c.start);
      p.start_up();
      unsigned cw = x87_control_word();
      EXPECT_EQ(cw & 0x0300u, x87_precision_control)
          << p.what << " from " << c.what << ": precision control, " << (bits64 ? 64 : 53) << " bits";
      EXPECT_EQ(cw & 0x0C00u, 0u) << p.what << " from " << c.what << ": rounding to nearest";
      EXPECT_EQ(cw & 0x003Fu, 0x003Fu) << p.what << " from " << c.what << ": all exceptions masked";
      if (bits64) {
        // 1 + 2^-63 needs the 64th significand bit; any shorter precision
        // gives back 1. 1 + 2^-64 + 2^-65 lies above the halfway point of
        // 1 and 1 + 2^-63: nearest rounds it up, toward zero and downward
        // drop it. 1 + 2^-65 lies below it: upward rounding alone keeps it.
        volatile long double one = 1, tiny = 0x1p-63L, tail = 0x1.8p-64L, low = 0x1p-65L;
        EXPECT_NE(one + tiny, one) << p.what << " from " << c.what;
        EXPECT_EQ(one + tail, one + tiny) << p.what << " from " << c.what;
        EXPECT_EQ(one + low, one) << p.what << " from " << c.what;
      } else {
        // Doubles in the unit: 1 + (2^-53 + 2^-64) rounded once to 53 bits
        // is 1 + 2^-52; at 64 bits it is 1 + 2^-53 (a tie, to even), which
        // the store to double rounds to 1 (a tie again). 1 + 2^-54 stays 1
        // to nearest but becomes 1 + 2^-52 upward.
        volatile double one = 1, above_half = 0x1.002p-53, quarter = 0x1p-54;
        volatile double sum = one + above_half, small = one + quarter;
        EXPECT_EQ(sum, 1 + 0x1p-52) << p.what << " from " << c.what << ": one rounding to double";
        EXPECT_EQ(small, one) << p.what << " from " << c.what << ": to nearest";
      }
    }
  }
}

#else

TEST(ArithMode, SetFromAnyStartWord) { GTEST_SKIP() << "no x87 unit on this target"; }

#endif

}  // namespace
