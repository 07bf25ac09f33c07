// Report output shared by the seven programs: formatted, line and character
// output under the suite's number format, the closing pause, and the exit
// status that says whether the report reached its reader.
#pragma once

#include <string>

// The minimum width of the exponent in "%.15E".
enum class ExponentRule {
  three_digit,  // always at least 3 digits
  environment,  // 2 when PRINTF_EXPONENT_DIGITS begins with 0, 1 or 2, else 3
};

// Starts the report, before any output (start_program in program.h calls
// it): fixes the exponent rule, makes a closed pipe a write error instead
// of a fatal signal, and decides which form of the message texts this run
// writes (encoding.h). The arithmetic mode is not its business.
void report_init(ExponentRule rule);

// report_printf, report_puts and report_putchar write to standard output,
// or to this thread's buffer while report_capture has set one. Once a write
// to standard output has failed, the rest of the report is dropped, and
// report_status tells of it.

// Writes `format` with its conversions replaced. Only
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
// Returns the target it replaces.
std::string* report_capture(std::string* buffer);

// Writes collected report output, unchanged, to this thread's target.
void report_write(const std::string& text);

// Writes out what standard output holds back in its buffer; a failure is
// kept for report_status.
void report_flush();

// The pause at the end of every program. On Windows the command
// interpreter's "pause"; elsewhere, when standard input and output are both
// terminals, a prompt and one key press; with a file, a pipe or nothing on
// either end it returns at once. The report is flushed first.
void closing_pause();

// The exit status of the program, last thing in every main, after the
// pause: flushes and closes standard output; 0 when the whole report was
// written, and also when its reader went away before the end (a closed
// pipe: `| head`, a pager quit early), since nobody is left who wants the
// rest; otherwise (a full disk, an I/O error, no standard output at all) 1,
// after one line on standard error that names the failure: "cannot write
// the report: No space left on device".
int report_status();

// The exponent width in force (for tests).
int report_exponent_digits();

// The exponent width the environment rule gives for a value of
// PRINTF_EXPONENT_DIGITS (nullptr: unset).
int exponent_digits_for(const char* env_value);
