#include "common/tests/support.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <atomic>
#endif

#include "common/encoding.h"
#include "common/report.h"

namespace {

// A helper that cannot do its work: an exception where there are any, else
// the message on standard error and an abort (the test fails either way).
[[noreturn]] void fail(const std::string& what) {
#if __cpp_exceptions
  throw std::runtime_error(what);
#else
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
#endif
}

std::string convert(const std::string& in, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) fail("iconv_open failed");
  std::string out(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) fail(std::string("iconv: cannot convert from ") + from);
  out.resize(out.size() - dst_left);
  return out;
}

#ifdef _WIN32
// The Windows C runtime's tmpfile names its files from a counter of each
// process's own, so test programs run side by side open one another's files
// and read one another's output. A name with the process id cannot clash;
// the file goes when it is closed.
std::FILE* temp_file() {
  static std::atomic<int> serial{0};
  const char* dir = std::getenv("TEMP");
  const std::string name = std::string(dir && *dir ? dir : ".") + "\\numeric-test-" +
                           std::to_string(_getpid()) + "-" + std::to_string(serial++);
  const int fd =
      _open(name.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY, _S_IREAD | _S_IWRITE);
  return fd < 0 ? nullptr : _fdopen(fd, "w+b");
}
#elif NUMERIC_HAVE_DUP
std::FILE* temp_file() { return std::tmpfile(); }
#endif

// Whether iconv decodes GBK: WASI's C library opens it, but writes nothing
// for a two-byte character (and counts the room as grown).
bool gbk_decodes() {
  static const bool ok = [] {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char in[] = "\xa3\xba", out[8] = {};
    char *src = in, *dst = out;
    std::size_t src_left = 2, dst_left = 3;
    const std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    return r != static_cast<std::size_t>(-1) && std::string(out) == "\xef\xbc\x9a";  // U+FF1A
  }();
  return ok;
}

}  // namespace

std::string gbk_to_utf8(const std::string& gbk) {
  if (!gbk_decodes()) fail("no GBK conversion in this C library's iconv");
  return convert(gbk, "GBK", "UTF-8");
}
std::string utf8_to_gbk(const std::string& utf8) { return convert(utf8, "UTF-8", "GBK"); }

#if !NUMERIC_HAVE_DUP
// No dup to move standard output aside (WASI): what the report routines
// write, through their own capture.
std::string capture_stdout(const std::function<void()>& body) {
  std::string out;
  std::string* const outer = report_capture(&out);
  body();
  report_capture(outer);
  return out;
}
#else
std::string capture_stdout(const std::function<void()>& body) {
  std::fflush(stdout);
  std::FILE* tmp = temp_file();
  if (!tmp) fail("capture_stdout: no temporary file");
  int saved = dup(STDOUT_FILENO);
  dup2(fileno(tmp), STDOUT_FILENO);
  body();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::string out;
  std::rewind(tmp);
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, tmp)) > 0) out.append(buf, n);
  std::fclose(tmp);
  return out;
}
#endif

std::string built_text_as_utf8(const char* built) {
  // A test binary started on a UTF-8 terminal writes the UTF-8 forms.
  return NUMERIC_UTF8_TEXT || text_form() == TextForm::utf8 ? std::string(built) : gbk_to_utf8(built);
}

namespace {

void set_numeric_threads(const char* value) {
  if (value) {
    setenv("NUMERIC_THREADS", value, 1);
  } else {
    unsetenv("NUMERIC_THREADS");
  }
}

}  // namespace

ThreadsEnv::ThreadsEnv(const char* value) {
  if (const char* old = std::getenv("NUMERIC_THREADS")) saved_ = old, had_ = true;
  set_numeric_threads(value);
}

ThreadsEnv::~ThreadsEnv() { set_numeric_threads(had_ ? saved_.c_str() : nullptr); }

void for_each_thread_setting(const std::function<void(const std::string& setting)>& body) {
  for (const char* value : {"1", "2", "3", static_cast<const char*>(nullptr)}) {
    ThreadsEnv env(value);
    body(std::string("NUMERIC_THREADS=") + (value ? value : "unset"));
  }
}
