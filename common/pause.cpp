#include <cstdlib>

#include "common/report.h"

#ifdef _WIN32

void closing_pause() {
  report_flush();
  // The command interpreter writes its own prompt and waits for a key.
  (void)std::system("pause");
}

#elif NUMERIC_HAVE_TERMIOS

#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace {

termios saved;
// Read by the signal handler: sig_atomic_t is the one type the language
// makes safe there, on every machine (a lock-free atomic<bool> needs
// libatomic on some, RISC-V among them).
volatile std::sig_atomic_t saved_valid = 0;

// Ctrl-C, kill or a hang-up while waiting: put the terminal back as it was,
// then die of the same signal.
extern "C" void restore_and_reraise(int sig) {
  if (saved_valid) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void closing_pause() {
  report_flush();
  // No shell here has a "pause" command, and none is started. Without a
  // terminal on both ends (file, pipe, CI) nobody is there to press a key.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;

  const int sigs[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  struct sigaction act {
  }, old[4];
  act.sa_handler = restore_and_reraise;
  sigemptyset(&act.sa_mask);
  saved_valid = 1;
  for (int i = 0; i < 4; ++i) sigaction(sigs[i], &act, &old[i]);

  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Single-key mode first, then the prompt: whoever sees the prompt may
  // press the key at once, and the flush in the switch cannot swallow it.
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0) {
    static const char prompt[] = "Press any key to continue . . . ";
    (void)!write(STDOUT_FILENO, prompt, sizeof prompt - 1);
    char c;
    (void)!read(STDIN_FILENO, &c, 1);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    (void)!write(STDOUT_FILENO, "\n", 1);
  }

  saved_valid = 0;
  for (int i = 0; i < 4; ++i) sigaction(sigs[i], &old[i], nullptr);
}

#else

// No terminal to read a key from (WebAssembly under WASI): the report's
// bytes alone, with no prompt.
void closing_pause() { report_flush(); }

#endif
