#include "common/format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int format_e15(double v, int exp_digits, char* buf) {
  if (std::isnan(v)) return std::snprintf(buf, format_buffer_size, "NAN");
  if (std::isinf(v)) return std::snprintf(buf, format_buffer_size, v < 0 ? "-INF" : "INF");

  // glibc and MinGW's stdio both convert exactly (ties to even) but write at
  // least two exponent digits; widen the exponent to the rule's minimum.
  char tmp[format_buffer_size];
  int len = std::snprintf(tmp, sizeof tmp, "%.15E", v);
  const char* e = std::strchr(tmp, 'E');
  int mant = static_cast<int>(e - tmp);
  const char* digits = e + 2;
  while (digits[0] == '0' && digits[1] != '\0') ++digits;  // strip to no padding
  int have = len - static_cast<int>(digits - tmp);
  int pad = exp_digits > have ? exp_digits - have : 0;

  std::memcpy(buf, tmp, static_cast<std::size_t>(mant) + 2);  // mantissa, "E", sign
  int n = mant + 2;
  for (int i = 0; i < pad; ++i) buf[n++] = '0';
  std::memcpy(buf + n, digits, static_cast<std::size_t>(have) + 1);
  return n + have;
}

int format_fixed(double v, int decimals, char* buf) {
  return std::snprintf(buf, format_buffer_size, "%.*f", decimals, v);
}
