// The program's report.
#include "eigen/eigen_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "common/tests/support.h"
#include "eigen/jacobi.h"

namespace eigen {
namespace {

// The eigenpairs of the program's description, to three significant digits.
TEST(EigenReport, FiveEigenpairsInDiagonalOrder) {
  const std::string out = capture_stdout([] { eigen_report(M, eps, jacobi_limit); });
  const struct {
    double r;
    double v[5];
  } want[5] = {
      {-4.06, {0.769, -0.222, -0.369, -0.395, -0.259}}, {-12.8, {0.0892, 0.591, -0.441, 0.525, -0.415}},
      {11.0, {0.412, -0.343, 0.543, 0.616, -0.198}},    {4.57, {-0.104, -0.546, -0.607, 0.422, 0.379}},
      {16.2, {0.470, 0.430, 0.0776, 0.101, 0.760}},
  };
  const std::string num = "(-?[0-9]\\.[0-9]{15}E[-+][0-9]{3})";
  // Four commas and no blanks in the vector line; an empty line after each pair.
  const std::regex pair("r([0-9])=" + num + "\nv([0-9])=\\(" + num + "," + num + "," + num + "," + num + "," +
                        num + "\\)\n\n");
  auto near3 = [](double got, double w) {
    return std::fabs(got - w) <= 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(w))) - 2);
  };
  std::size_t at = 0;
  for (int i = 0; i < 5; ++i) {
    std::smatch m;
    const std::string rest = out.substr(at);
    ASSERT_TRUE(std::regex_search(rest, m, pair, std::regex_constants::match_continuous)) << "pair " << i + 1;
    EXPECT_EQ(std::stoi(m[1]), i + 1);
    EXPECT_EQ(std::stoi(m[3]), i + 1);
    const double r = std::strtod(m[2].str().c_str(), nullptr);
    EXPECT_TRUE(near3(r, want[i].r)) << "r" << i + 1 << "=" << m[2];
    for (int j = 0; j < 5; ++j) {
      const double v = std::strtod(m[4 + j].str().c_str(), nullptr);
      EXPECT_TRUE(near3(v, want[i].v[j])) << "v" << i + 1 << "[" << j << "]=" << m[4 + j];
    }
    at += static_cast<std::size_t>(m.length(0));
  }
  EXPECT_EQ(at, out.size()) << "nothing after the five pairs";
}

TEST(EigenReport, FailureWritesOnlyTheFailureLine) {
  // The built-in matrix needs 24 rotations; 23 are not enough.
  const std::string out = capture_stdout([] { eigen_report(M, eps, 23); });
  EXPECT_EQ(built_text_as_utf8(out.c_str()), "求解失败！\n");
}

}  // namespace
}  // namespace eigen
