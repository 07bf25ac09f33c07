// The report texts in both encodings against their wording.
#define ZH_PAIRS
#include "interpolation/messages.h"

#include <gtest/gtest.h>

#include "common/tests/support.h"
#include "common/text.h"

namespace {

TEST(InterpMessages, Texts) {
  const struct {
    ZhPair p;
    const char* quoted;
  } cases[] = {
      {MSG_NODES, "节点个数：%4d\n"},
      {MSG_MAX1, "第1组节点的近似最大模误差：%.15E\n"},
      {MSG_MAX2, "第2组节点的近似最大模误差：%.15E\n\n"},
  };
  for (const auto& c : cases) expect_message(c.p.utf8, c.p.gbk, c.quoted);
}

}  // namespace
