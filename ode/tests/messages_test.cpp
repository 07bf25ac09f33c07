// Both encodings of every text say what the report is meant to say.
#define ZH_PAIRS
#include "ode/messages.h"

#include <gtest/gtest.h>

#include "common/tests/support.h"
#include "common/text.h"

namespace {

TEST(Messages, Headings) {
  const struct {
    ZhPair p;
    const char* quoted;
  } cases[] = {
      {MSG_RK_HEADING, "四阶Runge-Kutta公式的误差和误差阶："},
      {MSG_ADAMS_HEADING, "\n四阶隐式Adams公式的误差和误差阶："},
  };
  for (const auto& c : cases) expect_message(c.p.utf8, c.p.gbk, c.quoted);
}

}  // namespace
