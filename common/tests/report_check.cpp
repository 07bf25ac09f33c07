// Runs a built program the way a user or a script does and checks what
// reaches its standard output, standard error and exit status.
//
//   report_check bytes EXE GOLDEN gbk|utf8 exact|plain fixed|env3|env2
//   report_check closed-pipe EXE
//   report_check full-disk EXE
//   report_check terminal EXE
//
// GOLDEN holds the reference bytes (GBK, three-digit exponents). Exit 0 on
// success, 77 for a skipped check, 1 with a message on failure.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/tests/support.h"

namespace {

int failures = 0;

void fail(const std::string& what) {
  std::fprintf(stderr, "FAIL: %s\n", what.c_str());
  ++failures;
}

struct Run {
  std::string out, err;
  int status = -1;
};

enum class Out { pipe, closed_pipe, dev_full };

// Runs exe with stdin from /dev/null; env_value nullopt unsets the exponent variable.
Run run(const char* exe, const std::vector<std::string>& args, std::optional<std::string> env_value,
        Out mode = Out::pipe) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) std::exit(2);
  pid_t pid = fork();
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    if (mode == Out::dev_full) {
      int full = open("/dev/full", O_WRONLY);
      dup2(full, 1);
    } else {
      dup2(out[1], 1);
    }
    dup2(err[1], 2);
    close(out[0]), close(out[1]), close(err[0]), close(err[1]);
    if (env_value)
      setenv("PRINTF_EXPONENT_DIGITS", env_value->c_str(), 1);
    else
      unsetenv("PRINTF_EXPONENT_DIGITS");
    std::vector<char*> argv{const_cast<char*>(exe)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe, argv.data());
    _exit(127);
  }
  close(out[1]), close(err[1]);
  if (mode == Out::closed_pipe) close(out[0]);
  Run r;
  std::vector<pollfd> fds{{err[0], POLLIN, 0}};
  if (mode != Out::closed_pipe) fds.push_back({out[0], POLLIN, 0});
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fds.empty()) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      fail("program did not finish within 60 s (waiting for input?)");
      break;
    }
    if (poll(fds.data(), fds.size(), 1000) <= 0) continue;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      char buf[65536];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[i].fd);
        fds.erase(fds.begin() + static_cast<long>(i));
        break;
      }
      (fds[i].fd == err[0] ? r.err : r.out).append(buf, static_cast<std::size_t>(n));
    }
  }
  waitpid(pid, &r.status, 0);
  return r;
}

void expect_clean_exit(const Run& r, const std::string& what) {
  if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0) {
    fail(what + ": exit status " + std::to_string(r.status) + " (want a normal exit with 0)");
  }
  if (!r.err.empty()) fail(what + ": wrote to standard error: " + r.err);
}

std::string read_file(const char* path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    fail(std::string("cannot read ") + path);
    return {};
  }
  return {std::istreambuf_iterator<char>(f), {}};
}

// The first position where two texts differ, for the failure message.
std::string first_difference(const std::string& got, const std::string& want) {
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  std::size_t line =
      1 + static_cast<std::size_t>(std::count(want.begin(), want.begin() + static_cast<long>(i), '\n'));
  std::ostringstream s;
  s << "first difference at byte " << i << " (line " << line << "): got \"" << got.substr(i, 40)
    << "\", want \"" << want.substr(i, 40) << "\"";
  return s.str();
}

int check_bytes(const char* exe, const char* golden, const std::string& encoding, const std::string& arith,
                const std::string& rule) {
  if (arith == "plain") {
    std::puts("skipped: exact bytes are pinned in the 64-bit-significand build only");
    return 77;
  }
  std::string want = read_file(golden);
  if (encoding == "utf8") want = gbk_to_utf8(want);
  std::vector<std::optional<std::string>> envs;
  if (rule == "env2") {
    // "%.15E" exponents of up to two digits lose their padding zero.
    want = std::regex_replace(want, std::regex("E([+-])0([0-9][0-9])"), "E$1$2");
    envs = {"2", "0", "1", "25"};
  } else if (rule == "env3") {
    envs = {std::nullopt, "", "3", "x"};
  } else {
    envs = {std::nullopt, "2"};
  }
  for (const auto& env : envs) {
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"-h", "extra args"}}) {
      std::string what = std::string("PRINTF_EXPONENT_DIGITS=") + (env ? "\"" + *env + "\"" : "unset") +
                         (args.empty() ? "" : ", with arguments");
      Run r = run(exe, args, env);
      expect_clean_exit(r, what);
      if (r.out != want)
        fail(what + ": report differs from " + golden + ": " + first_difference(r.out, want));
    }
  }
  return failures ? 1 : 0;
}

// Waits until `text` appears on the pty master; false on timeout, EOF, or
// when the program has ended without writing it.
bool wait_for(int master, pid_t pid, const std::string& text, std::string& seen) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (seen.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid) {
      return false;
    }
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 500) <= 0) continue;
    char buf[4096];
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// One run under a pseudo-terminal: waits for the prompt, then types `key`
// or, with a null key, sends the signal `sig`; the program must then end
// by itself (`sig` 0) or die of `sig`.
void terminal_run(const char* exe, const char* key, int sig) {
  int master, slave;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    fail("openpty failed");
    return;
  }
  termios before;
  tcgetattr(slave, &before);
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0), dup2(slave, 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(master), close(slave);
    execl(exe, exe, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  std::string what = key ? std::string("terminal, key ") + (sig ? "Ctrl-C" : key)
                         : std::string("terminal, signal ") + std::to_string(sig);
  if (!wait_for(master, pid, "Press any key", seen)) {
    fail(what + ": no prompt seen");
    kill(pid, SIGKILL);
  } else {
    // The prompt comes after the whole report, and only once the terminal
    // waits for a single key.
    if (seen.find("Press any key") == 0) fail(what + ": prompt before the report");
    termios during;
    tcgetattr(slave, &during);
    if (during.c_lflag & (ICANON | ECHO)) fail(what + ": terminal not in single-key mode while waiting");
    // Still waiting: the program must not have ended by itself.
    int st;
    if (waitpid(pid, &st, WNOHANG) != 0) fail(what + ": program ended without a key");
    if (key)
      (void)!write(master, key, 1);
    else
      kill(pid, sig);
  }
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    // Keep draining the master so the child never blocks on output.
    char buf[4096];
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 50) > 0) (void)!read(master, buf, sizeof buf);
    if (std::chrono::steady_clock::now() > deadline) {
      fail(what + ": program did not end after the key");
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
  }
  if (sig) {
    if (!WIFSIGNALED(status) || WTERMSIG(status) != sig)
      fail(what + ": want the program ended by that signal");
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fail(what + ": exit status " + std::to_string(status));
  }
  termios after;
  tcgetattr(slave, &after);
  if (!same_settings(before, after)) fail(what + ": terminal settings not restored");
  close(master), close(slave);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: report_check MODE EXE ...\n");
    return 2;
  }
  std::string mode = argv[1];
  const char* exe = argv[2];
  if (mode == "bytes" && argc == 7) return check_bytes(exe, argv[3], argv[4], argv[5], argv[6]);
  if (mode == "closed-pipe") {
    expect_clean_exit(run(exe, {}, std::nullopt, Out::closed_pipe), "reader gone");
  } else if (mode == "full-disk") {
    expect_clean_exit(run(exe, {}, std::nullopt, Out::dev_full), "stdout on /dev/full");
  } else if (mode == "terminal") {
    terminal_run(exe, "x", 0);
    terminal_run(exe, "\x03", SIGINT);
    terminal_run(exe, nullptr, SIGTERM);
    terminal_run(exe, nullptr, SIGHUP);
  } else {
    std::fprintf(stderr, "report_check: unknown mode %s\n", mode.c_str());
    return 2;
  }
  return failures ? 1 : 0;
}
