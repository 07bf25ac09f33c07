// Both encodings of every text say what the report is meant to say.
#define ZH_PAIRS  // before the texts: ZH(...) then yields both forms
#include "linear/messages.h"

#include <gtest/gtest.h>

#include "common/tests/support.h"

namespace {

TEST(Messages, Texts) {
  const struct {
    ZhPair p;
    const char* quoted;
  } cases[] = {
      {MSG_GS_STEPS, "Gauss-Seidel迭代步数为：%d\n方程组的解为\n"},
      {MSG_SOR_HEADING, "\nSOR迭代："},
      {MSG_SOR_DIVERGES, "omega=%.2lf，迭代不收敛\n"},
      {MSG_SOR_STEPS, "omega=%.2lf，迭代步数为：%d\n方程组的解为\n"},
      {MSG_BEST_FACTOR, "\n最佳松弛因子omega=%d/50=%.2lf\n"},
      {MSG_NO_FACTOR_CONVERGES, "\n所有松弛因子迭代均不收敛\n"},
  };
  for (const auto& c : cases) expect_message(c.p.utf8, c.p.gbk, c.quoted);
}

}  // namespace
