// The "%.15E" and fixed-point formats, against hand-checked cases and an
// exact big-integer decimal expansion of random doubles.
#include "common/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

std::string e15(double v, int digits = 3) {
  char buf[format_buffer_size];
  int n = format_e15(v, digits, buf);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
  return buf;
}

std::string fixed(double v, int decimals) {
  char buf[format_buffer_size];
  format_fixed(v, decimals, buf);
  return buf;
}

struct Case {
  double v;
  const char* want;
};

// Values are the doubles nearest to the literals.
const Case kTable[] = {
    {1, "1.000000000000000E+000"},
    {0.5, "5.000000000000000E-001"},
    {300, "3.000000000000000E+002"},
    {-0.25, "-2.500000000000000E-001"},
    {0, "0.000000000000000E+000"},
    {1e-7, "1.000000000000000E-007"},
    {1.4142135623730951, "1.414213562373095E+000"},
    {1e100, "1.000000000000000E+100"},
    {1e-300, "1.000000000000000E-300"},
};

TEST(FormatE15, ReportTable) {
  for (const auto& c : kTable) EXPECT_EQ(e15(c.v), c.want) << c.v;
}

TEST(FormatE15, Zeros) {
  EXPECT_EQ(e15(0.0), "0.000000000000000E+000");
  // The sign bit of -0 is written, as the C runtime writes it.
  EXPECT_EQ(e15(-0.0), "-0.000000000000000E+000");
  EXPECT_EQ(e15(0.0, 2), "0.000000000000000E+00");
}

TEST(FormatE15, RoundToEven) {
  // 1234567890123456.5 is exact in binary: a true tie at 16 digits.
  EXPECT_EQ(e15(1234567890123456.5), "1.234567890123456E+015");
  EXPECT_EQ(e15(1234567890123457.5), "1.234567890123458E+015");
  EXPECT_EQ(e15(-1234567890123456.5), "-1.234567890123456E+015");
  // Just above the tie rounds up.
  EXPECT_EQ(e15(std::nextafter(1234567890123456.5, 2e15)), "1.234567890123457E+015");
}

TEST(FormatE15, Carrying) {
  EXPECT_EQ(e15(2.9999999999999996), "3.000000000000000E+000");
  EXPECT_EQ(e15(9.9999999999999995e-8), "1.000000000000000E-007");
  EXPECT_EQ(e15(1e23), "9.999999999999999E+022");
  EXPECT_EQ(e15(0.1), "1.000000000000000E-001");
}

TEST(FormatE15, Exponents) {
  const struct {
    double v;
    const char* three;
    const char* two;
  } cases[] = {
      {1e9, "1.000000000000000E+009", "1.000000000000000E+09"},
      {1e-9, "1.000000000000000E-009", "1.000000000000000E-09"},
      {1e10, "1.000000000000000E+010", "1.000000000000000E+10"},
      {1e-10, "1.000000000000000E-010", "1.000000000000000E-10"},
      {1e99, "1.000000000000000E+099", "1.000000000000000E+99"},
      {1e-99, "1.000000000000000E-099", "1.000000000000000E-99"},
      {1e100, "1.000000000000000E+100", "1.000000000000000E+100"},
      {1e-100, "1.000000000000000E-100", "1.000000000000000E-100"},
      {1e308, "1.000000000000000E+308", "1.000000000000000E+308"},
      {1, "1.000000000000000E+000", "1.000000000000000E+00"},
      {1e-7, "1.000000000000000E-007", "1.000000000000000E-07"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(e15(c.v, 3), c.three);
    EXPECT_EQ(e15(c.v, 2), c.two);
  }
}

TEST(FormatE15, Extremes) {
  EXPECT_EQ(e15(std::numeric_limits<double>::max()), "1.797693134862316E+308");
  EXPECT_EQ(e15(std::numeric_limits<double>::min()), "2.225073858507201E-308");
  EXPECT_EQ(e15(std::numeric_limits<double>::denorm_min()), "4.940656458412465E-324");
  EXPECT_EQ(e15(-std::numeric_limits<double>::denorm_min()), "-4.940656458412465E-324");
}

TEST(FormatE15, NotFinite) {
  EXPECT_EQ(e15(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(e15(-std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(e15(std::numeric_limits<double>::quiet_NaN()), "NAN");
}

TEST(FormatE15, SizedBuffer) {
  // Cut to the room given, NUL-terminated, and the whole length returned, as
  // snprintf does; bytes past the room are left alone.
  const struct {
    std::size_t room;
    const char* want;
  } cases[] = {
      {0, "######"}, {1, ""}, {5, "-1.0"}, {23, "-1.000000000000000E+00"}, {24, "-1.000000000000000E+000"},
  };
  for (const auto& c : cases) {
    char buf[32];
    std::memset(buf, '#', sizeof buf);
    buf[31] = '\0';
    if (c.room == 0) buf[6] = '\0';
    EXPECT_EQ(format_e15(-1.0, 3, std::span<char>(buf, c.room)), 23) << c.room;
    EXPECT_STREQ(buf, c.want) << c.room;
    if (c.room > 0) {
      EXPECT_EQ(buf[c.room], '#') << c.room;
    }
  }
}

// ---- An independent conversion: exact decimal expansion with big integers.

using Big = std::vector<std::uint32_t>;  // base 1e9, least significant limb first
constexpr std::uint32_t kBase = 1000000000;

// a *= m for m < 2^53, in 64-bit integers alone (32-bit targets have no
// unsigned __int128): with m = mh·2^26 + ml, limb·m + carry is split as
// (q·kBase + r)·2^26 + c, each part below 2^58.
void mul_small(Big& a, std::uint64_t m) {
  const std::uint64_t mh = m >> 26, ml = m & ((1u << 26) - 1);
  std::uint64_t carry = 0;  // below 2^54
  for (auto& limb : a) {
    const std::uint64_t hi = limb * mh, q = hi / kBase;
    const std::uint64_t c = (hi % kBase << 26) + limb * ml + carry;
    limb = static_cast<std::uint32_t>(c % kBase);
    carry = (q << 26) + c / kBase;
  }
  while (carry) {
    a.push_back(static_cast<std::uint32_t>(carry % kBase));
    carry /= kBase;
  }
}

std::string to_decimal(const Big& a) {
  std::string s = std::to_string(a.back());
  for (std::size_t i = a.size() - 1; i-- > 0;) {
    std::string limb = std::to_string(a[i]);
    s += std::string(9 - limb.size(), '0') + limb;
  }
  return s;
}

// Powers 2^e and 5^k for the whole range of doubles, built once.
const std::vector<Big>& powers(int base) {
  static std::vector<Big> p2, p5;
  std::vector<Big>& p = base == 2 ? p2 : p5;
  if (p.empty()) {
    p.push_back({1});
    for (int i = 1; i <= 1100; ++i) {
      p.push_back(p.back());
      mul_small(p.back(), static_cast<std::uint64_t>(base));
    }
  }
  return p;
}

// "%.15E" of a finite double by exact expansion: v = m·2^e, written as the
// integer m·2^e or m·5^-e times a power of ten, rounded half to even.
std::string exact_e15(double v) {
  std::string sign = std::signbit(v) ? "-" : "";
  v = std::fabs(v);
  if (v == 0) return sign + "0.000000000000000E+000";
  int e;
  double fr = std::frexp(v, &e);
  std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(fr, 53));
  e -= 53;
  if (e < -1074) {  // subnormal: the low bits of m are zero
    m >>= (-1074 - e);
    e = -1074;
  }
  Big n = e >= 0 ? powers(2)[static_cast<std::size_t>(e)] : powers(5)[static_cast<std::size_t>(-e)];
  mul_small(n, m);
  std::string d = to_decimal(n);
  int exp10 = static_cast<int>(d.size()) - 1 + (e < 0 ? e : 0);
  if (d.size() < 16) d += std::string(16 - d.size(), '0');
  std::string head = d.substr(0, 16), rest = d.substr(16);
  bool up = false;
  if (!rest.empty() && rest[0] >= '5') {
    bool beyond_half = rest[0] > '5' || rest.find_first_not_of('0', 1) != std::string::npos;
    up = beyond_half || (head.back() - '0') % 2 == 1;
  }
  if (up) {
    int i = 15;
    while (i >= 0 && head[static_cast<std::size_t>(i)] == '9') head[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      head = "1000000000000000";
      ++exp10;
    } else {
      ++head[static_cast<std::size_t>(i)];
    }
  }
  std::string ex = std::to_string(std::abs(exp10));
  if (ex.size() < 3) ex = std::string(3 - ex.size(), '0') + ex;
  return sign + head.substr(0, 1) + "." + head.substr(1) + "E" + (exp10 < 0 ? "-" : "+") + ex;
}

TEST(FormatE15, ExactExpansionAgreesOnHandCases) {
  for (const auto& c : kTable) EXPECT_EQ(exact_e15(c.v), c.want);
  EXPECT_EQ(exact_e15(1234567890123456.5), "1.234567890123456E+015");
  EXPECT_EQ(exact_e15(std::numeric_limits<double>::denorm_min()), "4.940656458412465E-324");
}

// A million random doubles, unless the build asks for fewer
// (common/tests/CMakeLists.txt).
#ifndef NUMERIC_FORMAT_CASES
#define NUMERIC_FORMAT_CASES 1000000
#endif

TEST(FormatE15, RandomBitPatterns) {
  std::mt19937_64 gen(20261220);
  int mismatches = 0, checked = 0;
  while (checked < NUMERIC_FORMAT_CASES) {
    std::uint64_t bits = gen();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    ++checked;
    std::string got = e15(v), want = exact_e15(v);
    if (got != want && ++mismatches <= 10)
      ADD_FAILURE() << "bits " << std::hex << bits << ": " << got << " vs " << want;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(FormatFixed, Cases) {
  const struct {
    double v;
    int decimals;
    const char* want;
  } cases[] = {
      {1, 2, "1.00"},         {0.02, 2, "0.02"},  {1.18, 2, "1.18"},   {1.98, 2, "1.98"},
      {0.0125, 4, "0.0125"},  {0.1, 4, "0.1000"}, {0.05, 4, "0.0500"}, {0.025, 4, "0.0250"},
      {-0.5, 2, "-0.50"},     {0.125, 2, "0.12"},  // exact tie goes to even
      {123.456, 2, "123.46"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixed(c.v, c.decimals), c.want) << c.v;
}

// The widest texts the reports can ask for fit format_buffer_size whole: the
// exact decimal value of DBL_MAX, (2^53 - 1) * 2^971, with its decimals.
TEST(FormatFixed, WidestTextsFitTheBuffer) {
  const std::string max_digits =
      "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171"
      "54"
      "045895351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586850845"
      "51"
      "33942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368";
  const double m = std::numeric_limits<double>::max();
  const struct {
    double v;
    int decimals;
    std::string want;
  } cases[] = {
      {-m, 4, "-" + max_digits + ".0000"},  // the longest: the buffer less its NUL
      {m, 4, max_digits + ".0000"},
      {-m, 2, "-" + max_digits + ".00"},
  };
  EXPECT_EQ(cases[0].want.size(), format_buffer_size - 1);
  for (const auto& c : cases) {
    char buf[format_buffer_size];
    EXPECT_EQ(format_fixed(c.v, c.decimals, buf), static_cast<int>(c.want.size())) << c.want;
    EXPECT_EQ(buf, c.want);
  }
}

}  // namespace
