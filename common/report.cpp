#include "common/report.h"

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "common/alloc.h"
#include "common/encoding.h"
#include "common/format.h"

namespace {

int exp_digits = 3;

[[noreturn]] void bad_format(const char* format, const char* at) {
  std::fprintf(stderr, "report_printf: unsupported conversion at \"%s\" in \"%s\"\n", at, format);
  std::abort();
}

// Matches `conv` at `p`; on success advances p past it.
bool take(const char*& p, const char* conv) {
  std::size_t n = std::strlen(conv);
  if (std::strncmp(p, conv, n) != 0) return false;
  p += n;
  return true;
}

// Where this thread's output goes: standard output, or a task's buffer.
thread_local std::string* capture = nullptr;

// The errno of the first write to standard output that failed, 0 while none
// has. Only the main thread writes there: the runner's tasks always write
// into their buffers.
int write_error = 0;

void note_write_error(int e) {
  if (!write_error) write_error = e ? e : EIO;
}

// After a failed write the rest of the report is dropped unwritten: the
// reader has gone or the disk is full, and report_status says which.
// A Windows console is given characters, not bytes (encoding.h).
void emit(const char* s, std::size_t n) {
  if (capture) {
#if __cpp_exceptions
    try {
      capture->append(s, n);
    } catch (const std::bad_alloc&) {
      out_of_memory(capture->size() + n);
    }
#else
    // Without exceptions operator new (alloc.cpp) ends the program itself.
    capture->append(s, n);
#endif
    return;
  }
  if (write_error) return;
#ifdef _WIN32
  if (console_output()) {
    if (!console_write(s, n)) note_write_error(EIO);
    return;
  }
#endif
  errno = 0;
  if (std::fwrite(s, 1, n, stdout) != n || std::ferror(stdout)) note_write_error(errno);
}

}  // namespace

int exponent_digits_for(const char* env_value) {
  if (env_value && (env_value[0] == '0' || env_value[0] == '1' || env_value[0] == '2')) return 2;
  return 3;
}

void report_init(ExponentRule rule) {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  // The programs never change the variable, so one look-up serves every call.
  exp_digits =
      rule == ExponentRule::environment ? exponent_digits_for(std::getenv("PRINTF_EXPONENT_DIGITS")) : 3;
  choose_text_form();
}

int report_exponent_digits() { return exp_digits; }

void report_printf(const char* format, ...) {
  std::va_list ap;
  va_start(ap, format);
  std::string out;
  char buf[format_buffer_size];
  for (const char* p = format; *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    const char* at = p;
    int n;
    if (take(p, "%.15E")) {
      n = format_e15(va_arg(ap, double), exp_digits, buf);
    } else if (take(p, "%d")) {
      n = std::snprintf(buf, sizeof buf, "%d", va_arg(ap, int));
    } else if (take(p, "%4d")) {
      n = std::snprintf(buf, sizeof buf, "%4d", va_arg(ap, int));
    } else if (take(p, "%.2lf")) {
      n = format_fixed(va_arg(ap, double), 2, buf);
    } else if (take(p, "%.4lf")) {
      n = format_fixed(va_arg(ap, double), 4, buf);
    } else {
      va_end(ap);
      bad_format(format, at);
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  va_end(ap);
  emit(out.data(), out.size());
}

void report_puts(const char* text) {
  emit(text, std::strlen(text));
  emit("\n", 1);
}

void report_putchar(char c) { emit(&c, 1); }

std::string* report_capture(std::string* buffer) {
  std::string* const was = capture;
  capture = buffer;
  return was;
}

void report_write(const std::string& text) { emit(text.data(), text.size()); }

void report_flush() {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) note_write_error(errno);
}

int report_status() {
  report_flush();
  errno = 0;
  if (std::fclose(stdout) != 0) note_write_error(errno);
  // A reader that stops early (head, a pager quit) has all it wanted.
  if (!write_error || write_error == EPIPE) return 0;
  std::fprintf(stderr, "cannot write the report: %s\n", std::strerror(write_error));
  return 1;
}
