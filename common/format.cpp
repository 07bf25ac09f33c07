#include "common/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Copies the n characters of s into buf as snprintf would: truncated to
// fit, always NUL-terminated when buf has room for anything.
int put(std::span<char> buf, const char* s, std::size_t n) {
  if (!buf.empty()) {
    std::size_t m = std::min(n, buf.size() - 1);
    std::memcpy(buf.data(), s, m);
    buf[m] = '\0';
  }
  return static_cast<int>(n);
}

}  // namespace

int format_e15(double v, int exp_digits, std::span<char> buf) {
  if (std::isnan(v)) return put(buf, "NAN", 3);
  if (std::isinf(v)) return v < 0 ? put(buf, "-INF", 4) : put(buf, "INF", 3);

  // to_chars rounds the exact binary value to 15 decimals, ties to even,
  // whatever the locale and the rounding mode in force, and writes
  // "[-]d.ddddddddddddddde[+-]dd[d]": at least two exponent digits.
  char tmp[40];
  char* end = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::scientific, 15).ptr;
  char* e = std::find(tmp, end, 'e');
  *e = 'E';
  char* digits = e + 2;
  std::size_t have = static_cast<std::size_t>(end - digits);
  std::size_t want = static_cast<std::size_t>(std::clamp(exp_digits, 1, 3));
  if (have < want) {
    std::size_t pad = want - have;
    std::memmove(digits + pad, digits, have);
    std::memset(digits, '0', pad);
    end += pad;
  } else {
    while (have > want && digits[0] == '0') {  // fewer than two digits wanted
      std::memmove(digits, digits + 1, --have);
      --end;
    }
  }
  return put(buf, tmp, static_cast<std::size_t>(end - tmp));
}

int format_fixed(double v, int decimals, std::span<char> buf) {
  return std::snprintf(buf.data(), buf.size(), "%.*f", decimals, v);
}
