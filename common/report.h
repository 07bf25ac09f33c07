// Report output shared by the seven programs: formatted, line and character
// output under the suite's number format, and the closing pause.
#pragma once

#include <string>

// The minimum width of the exponent in "%.15E".
enum class ExponentRule {
  three_digit,  // always at least 3 digits
  environment,  // 2 when PRINTF_EXPONENT_DIGITS begins with 0, 1 or 2, else 3
};

// Start-up of every program, before any arithmetic or output: sets the
// arithmetic mode (arith.h), fixes the exponent rule, makes a closed pipe
// an ignored write error instead of a fatal signal, and decides which form
// of the message texts this run writes (encoding.h).
void report_init(ExponentRule rule);

// Writes `format` to standard output with its conversions replaced. Only
// "%.15E" (double), "%d" and "%4d" (int), "%.2lf" and "%.4lf" (double) are
// supported; any other conversion is a programming error and aborts.
void report_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes `text` and a line end.
void report_puts(const char* text);

// Writes one character.
void report_putchar(char c);

// Sends this thread's report output into `buffer`: while it is set,
// report_printf, report_puts and report_putchar called on this thread append
// to it instead of writing to standard output; nullptr goes back to
// standard output. The target belongs to the calling thread alone, so
// tasks on different threads never share one (common/runner.h). A buffer
// that cannot grow ends the program as a failed allocation does.
void report_capture(std::string* buffer);

// Writes collected report output, unchanged, to this thread's target.
void report_write(const std::string& text);

// The pause at the end of every program. On Windows the command
// interpreter's "pause"; elsewhere, when standard input and output are both
// terminals, a prompt and one key press; without a terminal it returns at
// once. The report is flushed first.
void closing_pause();

// The exponent width in force (for tests).
int report_exponent_digits();

// The exponent width the environment rule gives for a value of
// PRINTF_EXPONENT_DIGITS (nullptr: unset).
int exponent_digits_for(const char* env_value);
