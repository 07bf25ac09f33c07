// Every message of the seven programs: its GBK bytes are the GBK encoding
// of its UTF-8 text, and decode back to it (iconv, in support.cpp).
#define ZH_PAIRS  // before the texts: ZH(...) then yields both forms
#include "eigen/messages.h"

#include <gtest/gtest.h>

#include "common/tests/support.h"
#include "common/text.h"
#include "interpolation/messages.h"
#include "linear/messages.h"
#include "ode/messages.h"

namespace {

#define MESSAGE(name) \
  { #name, name }

TEST(Messages, GbkBytesEncodeTheUtf8Text) {
  const struct {
    const char* name;
    ZhPair p;
  } cases[] = {
      MESSAGE(MSG_NODES),     MESSAGE(MSG_MAX1),        MESSAGE(MSG_MAX2),
      MESSAGE(MSG_GS_STEPS),  MESSAGE(MSG_SOR_HEADING), MESSAGE(MSG_SOR_DIVERGES),
      MESSAGE(MSG_SOR_STEPS), MESSAGE(MSG_BEST_FACTOR), MESSAGE(MSG_NO_FACTOR_CONVERGES),
      MESSAGE(MSG_FAILED),    MESSAGE(MSG_RK_HEADING),  MESSAGE(MSG_ADAMS_HEADING),
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_to_gbk(c.p.utf8), c.p.gbk) << c.name;
    EXPECT_EQ(gbk_to_utf8(c.p.gbk), c.p.utf8) << c.name;
  }
}

}  // namespace
