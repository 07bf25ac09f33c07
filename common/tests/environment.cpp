// Every test program starts as the seven programs do: report_init once,
// before the first test (arithmetic mode, three-digit exponents, a closed
// pipe not fatal). Compiled into each test program, so that it is never
// left out of a link.
#include <gtest/gtest.h>

#include "common/report.h"

namespace {

class ReportInit : public ::testing::Environment {
 public:
  void SetUp() override { report_init(ExponentRule::three_digit); }
};

// gtest takes ownership.
[[maybe_unused]] ::testing::Environment* const report_init_environment =
    ::testing::AddGlobalTestEnvironment(new ReportInit);

}  // namespace
