#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/tests/win32/iconv.h"
#include "common/tests/win32/posix_env.h"

namespace {

constexpr UINT gbk = 936;

struct Conversion {
  UINT from, to;
};

UINT code_page(const char* name) {
  if (std::strcmp(name, "GBK") == 0) return gbk;
  if (std::strcmp(name, "UTF-8") == 0) return CP_UTF8;
  return 0;
}

}  // namespace

iconv_t iconv_open(const char* to, const char* from) {
  UINT t = code_page(to), f = code_page(from);
  if (t == 0 || f == 0) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
  }
  return new Conversion{f, t};
}

int iconv_close(iconv_t cd) {
  delete static_cast<Conversion*>(cd);
  return 0;
}

std::size_t iconv(iconv_t cd, char** in, std::size_t* in_left, char** out, std::size_t* out_left) {
  const Conversion& c = *static_cast<Conversion*>(cd);
  const std::size_t fail = static_cast<std::size_t>(-1);
  if (*in_left == 0) return 0;
  int n = static_cast<int>(*in_left);
  // Through UTF-16; reject what either side cannot represent instead of
  // letting Windows substitute a default character.
  int wn = MultiByteToWideChar(c.from, MB_ERR_INVALID_CHARS, *in, n, nullptr, 0);
  if (wn == 0) {
    errno = EILSEQ;
    return fail;
  }
  std::wstring w(static_cast<std::size_t>(wn), L'\0');
  MultiByteToWideChar(c.from, MB_ERR_INVALID_CHARS, *in, n, w.data(), wn);
  BOOL used_default = FALSE;
  BOOL* check = c.to == CP_UTF8 ? nullptr : &used_default;
  DWORD flags = c.to == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  int m = WideCharToMultiByte(c.to, flags, w.data(), wn, nullptr, 0, nullptr, check);
  if (m == 0 || used_default) {
    errno = EILSEQ;
    return fail;
  }
  if (static_cast<std::size_t>(m) > *out_left) {
    errno = E2BIG;
    return fail;
  }
  WideCharToMultiByte(c.to, flags, w.data(), wn, *out, m, nullptr, nullptr);
  *in += n;
  *in_left = 0;
  *out += m;
  *out_left -= static_cast<std::size_t>(m);
  return 0;
}

int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name)) return 0;
  return _putenv_s(name, value) == 0 ? 0 : -1;
}

int unsetenv(const char* name) {
  // An empty value removes the variable from the runtime's environment.
  return _putenv_s(name, "") == 0 ? 0 : -1;
}
