// The parallel runner: how many workers, that every task runs once with its
// own report buffer, that the buffers keep their bytes under concurrent
// writers, and that a failed allocation on a worker still ends the program
// with its message and status 1.
#include "common/runner.h"

#include <gtest/gtest.h>

#if !defined(_WIN32) && GTEST_HAS_DEATH_TEST
#include <sys/resource.h>
#endif
#ifdef __linux__
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#if NUMERIC_HAVE_THREADS
#include <thread>
#endif

#include "common/alloc.h"
#include "common/arith/arith.h"
#include "common/arith/x87_word.h"
#include "common/platform/threads.h"
#include "common/report.h"
#include "common/tests/support.h"

namespace {

#if NUMERIC_HAVE_THREADS
// gtest runs every test on the thread that started the program.
const std::thread::id main_thread = std::this_thread::get_id();
bool on_main_thread() { return std::this_thread::get_id() == main_thread; }
#else
bool on_main_thread() { return true; }
#endif

TEST(WorkerCount, CpusTasksAndCap) {
  const struct {
    int count;
    unsigned cpus;
    const char* env;
    int want;
  } cases[] = {
      {7, 15, nullptr, 7},  // never more workers than tasks
      {100, 15, nullptr, 15},
      {100, 0, nullptr, 1},  // CPUs unknown
      {100, 15, "1", 1},     // everything on the calling thread
      {100, 15, "3", 3},
      {2, 15, "3", 2},
      {100, 4, "8", 4},  // the cap never adds threads
      {0, 15, nullptr, 1},
      {-1, 15, nullptr, 1},
      // Machines with 2^16 hardware threads and more: as many as fit.
      {100, 1u << 16, nullptr, 100},
      {1 << 20, 1u << 16, nullptr, 1 << 16},
      {1 << 20, 1u << 20, nullptr, 1 << 20},
      {1 << 20, ~0u, "3", 3},
      // Not a whole number of at least 1: no cap.
      {100, 15, "", 15},
      {100, 15, "0", 15},
      {100, 15, "-2", 15},
      {100, 15, "x", 15},
      {100, 15, "2x", 15},
      {100, 15, " 2", 15},
      {100, 15, "99999999999999999999", 15},
      // Beyond int: capped at 2^16, never wrapped to a small count.
      {100, 15, "4294967298", 15},
      {1 << 20, 1u << 20, "4294967298", 1 << 16},
      {1 << 20, 1u << 20, "2147483649", 1 << 16},
      {1 << 20, 1u << 20, "65537", 1 << 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(worker_count_for(c.count, c.cpus, c.env), c.want)
        << c.count << " tasks, " << c.cpus << " CPUs, NUMERIC_THREADS=" << (c.env ? c.env : "unset");
  }
}

#if defined(__linux__) || defined(_WIN32)
// Bound to a few CPUs, as taskset, a cpuset or a batch scheduler binds a
// process, the runner counts those and not the machine's.
const struct AffinityCase {
  int cpus;  // bound to the first `cpus` CPUs the test may use
  int count;
  const char* env;
  int want;
} affinity_cases[] = {
    {1, 100, nullptr, 1}, {2, 100, nullptr, 2}, {2, 1, nullptr, 1},
    {2, 100, "1", 1},     {1, 100, "3", 1},  // the cap never adds threads
};
#endif

#ifdef __linux__
// The first `n` CPUs of the calling thread's mask, or none (empty) when it
// has fewer.
bool first_cpus(int n, cpu_set_t& out) {
  cpu_set_t all;
  CPU_ZERO(&out);
  if (sched_getaffinity(0, sizeof all, &all) != 0) return false;
  for (int c = 0; c < CPU_SETSIZE && n > 0; ++c) {
    if (CPU_ISSET(c, &all)) CPU_SET(c, &out), --n;
  }
  return n == 0;
}

TEST(WorkerCount, FollowsTheAffinityMask) {
  for (const AffinityCase& c : affinity_cases) {
    cpu_set_t set;
    if (!first_cpus(c.cpus, set)) {
      std::printf("skipped: fewer than %d CPUs to bind to\n", c.cpus);
      continue;
    }
    ThreadsEnv env(c.env);
    // A child binds itself and exits with what it counts: the mask is per
    // thread, and the test's own must stay as it was.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (sched_setaffinity(0, sizeof set, &set) != 0) _exit(100);
      const unsigned cpus = usable_cpus();
      _exit(cpus == static_cast<unsigned>(c.cpus) ? worker_count(c.count) : 101);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.want) << "bound to " << c.cpus << " CPUs, " << c.count
                                           << " tasks, NUMERIC_THREADS=" << (c.env ? c.env : "unset")
                                           << " (100: cannot bind, 101: usable_cpus wrong)";
  }
}
#endif

#ifdef _WIN32
TEST(WorkerCount, FollowsTheAffinityMask) {
  DWORD_PTR process = 0, system = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
  for (const AffinityCase& c : affinity_cases) {
    // The lowest `c.cpus` bits of the process's mask.
    DWORD_PTR mask = 0, left = process;
    for (int n = 0; n < c.cpus && left != 0; ++n) {
      const DWORD_PTR low = left & (~left + 1);
      mask |= low;
      left &= ~low;
    }
    if (std::popcount(static_cast<unsigned long long>(mask)) < c.cpus) continue;
    ThreadsEnv env(c.env);
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), mask));
    const unsigned cpus = usable_cpus();
    const int got = worker_count(c.count);
    SetProcessAffinityMask(GetCurrentProcess(), process);
    EXPECT_EQ(cpus, static_cast<unsigned>(c.cpus));
    EXPECT_EQ(got, c.want) << "bound to " << c.cpus << " CPUs, " << c.count
                           << " tasks, NUMERIC_THREADS=" << (c.env ? c.env : "unset");
  }
}
#endif

// A task's report output, different for every task and of varying length.
void write_part(int i) {
  report_printf("task %d\n", i);
  for (int j = 0; j < i % 7; ++j) report_printf("x%d=%.15E\n", j + 1, 1.0 / (i + j + 1));
  report_puts("--");
  report_putchar('\n');
}

std::string expected_part(int i) {
  return capture_stdout([i] { write_part(i); });
}

TEST(RunTasks, EveryTaskOnceWithItsOwnBuffer) {
  constexpr int count = 200;
  std::vector<std::string> want(count);
  for (int i = 0; i < count; ++i) want[static_cast<std::size_t>(i)] = expected_part(i);
  for_each_thread_setting([&](const std::string& label) {
    std::vector<std::atomic<int>> runs(count);
    std::vector<std::string> parts;
    // Nothing reaches standard output while the tasks run.
    const std::string out = capture_stdout([&] {
      parts = run_tasks(count, [&](int i) {
        runs[static_cast<std::size_t>(i)].fetch_add(1);
        write_part(i);
      });
    });
    EXPECT_EQ(out, "") << label;
    ASSERT_EQ(parts.size(), static_cast<std::size_t>(count)) << label;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << label << ", task " << i;
      EXPECT_EQ(parts[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)])
          << label << ", task " << i;
    }
  });
}

TEST(RunTasks, ConcurrentWritersKeepTheirBytes) {
  // Long parts written by as many tasks as there are workers, all at once:
  // a shared or racing buffer would mix or lose bytes.
  ThreadsEnv env(nullptr);
  const int count = std::max(8, worker_count(1000));
  auto body = [](int i) {
    for (int r = 0; r < 2000; ++r) {
      report_printf("%d:%d %.15E|", i, r, i + r * 0.5);
      report_putchar(static_cast<char>('a' + i % 26));
      report_puts("");
    }
  };
  const std::vector<std::string> parts = run_tasks(count, body);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(parts[static_cast<std::size_t>(i)], capture_stdout([&] { body(i); })) << "task " << i;
  }
}

TEST(RunTasks, WrittenBackInCallersOrder) {
  ThreadsEnv env("3");
  const std::vector<std::string> parts = run_tasks(5, [](int i) { report_printf("%d", i); });
  const std::string out = capture_stdout([&] {
    report_puts("head");
    for (int i = 4; i >= 0; --i) report_write(parts[static_cast<std::size_t>(i)]);
  });
  EXPECT_EQ(out, "head\n43210");
}

TEST(RunTasks, OneThreadRunsOnTheCallerInStartOrder) {
  ThreadsEnv env("1");
  const int order[] = {3, 0, 4, 1, 2};
  std::vector<int> seen;
  bool elsewhere = false;
  run_tasks(
      5,
      [&](int i) {
        seen.push_back(i);
        elsewhere |= !on_main_thread();
      },
      order);
  EXPECT_FALSE(elsewhere);
  EXPECT_EQ(seen, (std::vector<int>{3, 0, 4, 1, 2}));
}

TEST(RunTasks, StartOrderGivesEveryTaskOnce) {
  ThreadsEnv env(nullptr);
  std::vector<int> order(50);
  std::iota(order.rbegin(), order.rend(), 0);  // 49, 48, ..., 0
  std::vector<std::atomic<int>> runs(50);
  const auto parts = run_tasks(
      50,
      [&](int i) {
        runs[static_cast<std::size_t>(i)]++;
        report_printf("%d", i);
      },
      order);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1);
    EXPECT_EQ(parts[static_cast<std::size_t>(i)], std::to_string(i));
  }
}

#if NUMERIC_HAVE_THREADS
TEST(RunTasks, SeveralWorkersWhenAllowed) {
  if (usable_cpus() < 2) GTEST_SKIP() << "one CPU to run on";
  ThreadsEnv env("2");
  // Task 0 waits until another thread has run task 1, which only a second
  // worker can do while task 0 holds the first.
  std::atomic<bool> done{false};
  std::thread::id id0, id1;
  bool waited_out = false;
  run_tasks(2, [&](int i) {
    if (i == 1) {
      id1 = std::this_thread::get_id();
      done = true;
      return;
    }
    id0 = std::this_thread::get_id();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && !waited_out) {
      std::this_thread::yield();
      waited_out = std::chrono::steady_clock::now() > limit;
    }
  });
  EXPECT_FALSE(waited_out) << "task 1 did not run beside task 0";
  EXPECT_NE(id0, id1);
}
#endif

// The platform layer's threads: every function started has run when the
// group is gone; a target without threads starts none (the runner then runs
// each task on the caller).
TEST(ThreadGroup, EveryStartedFunctionHasRunWhenItEnds) {
  std::atomic<int> ran{0};
  int started = 0;
  {
    platform::ThreadGroup group;
    // Each one slow enough that a group that did not wait would be seen.
    for (int i = 0; i < 8; ++i)
      started += group.start([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
        while (std::chrono::steady_clock::now() < until) {
        }
        ran++;
      });
  }
  EXPECT_EQ(ran.load(), started);
  EXPECT_EQ(started, NUMERIC_HAVE_THREADS ? 8 : 0);
}

// Shares: every task once, in its own buffer, at every thread setting;
// dealt in start order in turn, so a worker's share keeps that order; and
// no more workers than one per min_share tasks.
TEST(RunTaskShares, DealtInTurnEveryTaskOnce) {
  constexpr int count = 50;
  std::vector<int> order(count);
  std::iota(order.rbegin(), order.rend(), 0);  // 49, 48, ..., 0
  for (const int min_share : {1, 7, 49, 50, 51, 100}) {
    for_each_thread_setting([&](const std::string& label) {
      std::vector<std::atomic<int>> runs(count);
      std::atomic<int> workers{0};
      std::atomic<bool> in_order{true};
      std::vector<std::string> parts;
      const std::string out = capture_stdout([&] {
        parts = run_task_shares(
            count,
            [&](TaskShare& share) {
              workers++;
              // Two tasks in hand at a time, their reports written later.
              for (int i = share.take(), j; i >= 0; i = j) {
                j = share.take();
                if (j >= 0 && j >= i) in_order = false;
                runs[static_cast<std::size_t>(i)]++;
                share.capture(i);
                report_printf("%d", i);
                share.capture(-1);
              }
            },
            order, min_share);
      });
      EXPECT_EQ(out, "") << label;
      EXPECT_TRUE(in_order) << label;
      EXPECT_LE(workers.load(), (count + min_share - 1) / min_share) << label << ", share " << min_share;
      EXPECT_EQ(workers.load(), worker_count((count + min_share - 1) / min_share)) << label;
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << label << ", task " << i;
        EXPECT_EQ(parts[static_cast<std::size_t>(i)], std::to_string(i)) << label << ", task " << i;
      }
    });
  }
}

// A deal: the first `alone` tasks of the start order one to a worker, each
// such share told it is alone, the rest in turn to the `dealt` workers; as
// many workers as the deal names, whatever the CPUs, and every task once.
TEST(RunTaskShares, AloneFirstThenDealtInTurn) {
  using Shares = std::vector<std::pair<bool, std::vector<int>>>;
  const int order[] = {7, 2, 9, 0, 5, 1, 8, 3, 6, 4};
  const struct Case {
    const char* what;
    TaskDeal deal;
    Shares want;  // each worker's share, sorted
  } cases[] = {
      {"none alone", {0, 3}, {{false, {0, 4, 7, 8}}, {false, {1, 6, 9}}, {false, {2, 3, 5}}}},
      {"three alone, two dealt",
       {3, 2},
       {{false, {0, 1, 3, 4}}, {false, {5, 6, 8}}, {true, {2}}, {true, {7}}, {true, {9}}}},
      {"more dealt than tasks left",
       {8, 4},
       {{false, {}},
        {false, {}},
        {false, {4}},
        {false, {6}},
        {true, {0}},
        {true, {1}},
        {true, {2}},
        {true, {3}},
        {true, {5}},
        {true, {7}},
        {true, {8}},
        {true, {9}}}},
      {"one fewer alone than tasks",
       {9, 1},
       {{false, {4}},
        {true, {0}},
        {true, {1}},
        {true, {2}},
        {true, {3}},
        {true, {5}},
        {true, {6}},
        {true, {7}},
        {true, {8}},
        {true, {9}}}},
      {"as many alone as tasks",
       {10, 1},
       {{false, {}},
        {true, {0}},
        {true, {1}},
        {true, {2}},
        {true, {3}},
        {true, {4}},
        {true, {5}},
        {true, {6}},
        {true, {7}},
        {true, {8}},
        {true, {9}}}},
      {"more alone than tasks",
       {12, 1},
       {{false, {}},
        {true, {0}},
        {true, {1}},
        {true, {2}},
        {true, {3}},
        {true, {4}},
        {true, {5}},
        {true, {6}},
        {true, {7}},
        {true, {8}},
        {true, {9}}}},
  };
  for (const Case& c : cases) {
    // Each worker writes a slot of its own (no lock: WebAssembly's C++
    // library has none).
    Shares got(64);
    std::atomic<int> slots{0};
    const auto parts = run_task_shares(
        10,
        [&](TaskShare& share) {
          std::vector<int> tasks;
          for (int i; (i = share.take()) >= 0;) {
            tasks.push_back(i);
            share.capture(i);
            report_printf("%d", i);
            share.capture(-1);
          }
          std::sort(tasks.begin(), tasks.end());
          got[static_cast<std::size_t>(slots.fetch_add(1))] = {share.alone(), tasks};
        },
        order, c.deal);
    got.resize(static_cast<std::size_t>(slots.load()));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.want) << c.what;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(parts[static_cast<std::size_t>(i)], std::to_string(i)) << c.what;
  }
}

TEST(RunTasks, ArithmeticModeOnEveryWorker) {
  if (x87_precision_control == 0) GTEST_SKIP() << "this build's arithmetic leaves the x87 unit alone";
  const unsigned want = x87_control_word();
#if NUMERIC_X87_WORD
  // The caller changes the precision (to 53 bits, as Windows starts every
  // thread, or to 64, as Linux and Wine do, where the build wants 53): each
  // worker, the caller included, must put the build's back.
  unsigned short other =
      static_cast<unsigned short>((want & ~0x0300u) | (x87_precision_control == 0x0300u ? 0x0200u : 0x0300u));
  x87::load_word(other);
  ASSERT_NE(x87_control_word(), want);
#endif
  ThreadsEnv env(nullptr);
  std::vector<unsigned> got(64);
  run_tasks(64, [&](int i) { got[static_cast<std::size_t>(i)] = x87_control_word(); });
  for (unsigned cw : got) EXPECT_EQ(cw, want);
  set_arith_mode();
}

TEST(RunTasks, CallersCaptureKept) {
  // Where a worker runs on the calling thread (one thread, or a target
  // without threads) it gives the caller's target back when it ends: what
  // the caller writes after the tasks still reaches its own buffer.
  for_each_thread_setting([&](const std::string& label) {
    std::string outer;
    std::string* const kept = report_capture(&outer);
    const auto parts = run_tasks(3, [](int i) { report_printf("%d", i); });
    const auto shares = run_task_shares(2, [](TaskShare& share) {
      for (int i; (i = share.take()) >= 0;) {
        share.capture(i);
        report_printf("s%d", i);
      }
    });
    report_puts("after");
    report_capture(kept);
    EXPECT_EQ(outer, "after\n") << label;
    EXPECT_EQ(parts, (std::vector<std::string>{"0", "1", "2"})) << label;
    EXPECT_EQ(shares, (std::vector<std::string>{"s0", "s1"})) << label;
  });
}

TEST(RunTasks, NoTasks) {
  EXPECT_TRUE(run_tasks(0, [](int) { ADD_FAILURE(); }).empty());
}

// Not on Windows: under Wine each death test there sees its child end with
// status 0, whatever it exits with. Nor where there are none (WASI).
#if !defined(_WIN32) && GTEST_HAS_DEATH_TEST
// A child that starts afresh leaves the parent's threads behind; under an
// emulator (cross builds) the test program cannot start itself again, and
// a forked child is all there is.
#ifndef NUMERIC_TESTS_EMULATED
#define NUMERIC_TESTS_EMULATED 0
#endif
#if NUMERIC_TESTS_EMULATED
constexpr const char* death_style = "fast";
#else
constexpr const char* death_style = "threadsafe";
#endif

TEST(RunTasksDeathTest, FailedAllocationOnAWorker) {
  GTEST_FLAG_SET(death_test_style, death_style);
  auto fail_in_task = [](int i) {
    if (i == 5) out_of_memory(123);
  };
  for_each_thread_setting([&](const std::string& setting) {
    EXPECT_EXIT(run_tasks(10, fail_in_task), testing::ExitedWithCode(1), "out of memory \\(123 bytes\\)")
        << setting;
  });
}
#endif

// The sanitizers reserve far more address space than the limit below.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define UNDER_SANITIZER 1
#endif
#endif

#if !defined(_WIN32) && GTEST_HAS_DEATH_TEST && !defined(UNDER_SANITIZER)
// Under a 1 GiB address-space limit, task 4 of six asks for 2 GiB.
void run_with_address_space_limit() {
  const rlimit lim{1ul << 30, 1ul << 30};
  setrlimit(RLIMIT_AS, &lim);
  run_tasks(6, [](int i) {
    if (i == 4) free_doubles(alloc_doubles(1 << 28));
  });
}

TEST(RunTasksDeathTest, AllocationBeyondTheAddressSpaceLimit) {
  // A real failed malloc on a worker. An emulator's own reservations do not
  // fit under the limit.
  if (NUMERIC_TESTS_EMULATED) GTEST_SKIP() << "the address-space limit binds the emulator too";
  GTEST_FLAG_SET(death_test_style, death_style);
  ThreadsEnv env("3");
  EXPECT_EXIT(run_with_address_space_limit(), testing::ExitedWithCode(1),
              "out of memory \\(2147483648 bytes\\)");
}

// Under the same limit, a task writes its report until its buffer can grow
// no further.
void fill_report_buffer() {
  const rlimit lim{1ul << 30, 1ul << 30};
  setrlimit(RLIMIT_AS, &lim);
  const std::string chunk(1 << 20, 'x');
  run_tasks(3, [&](int i) {
    if (i == 1) {
      for (;;) report_write(chunk);
    }
  });
}

TEST(RunTasksDeathTest, ReportBufferThatCannotGrow) {
  // qemu-user takes the limit and does not apply it: the buffer would grow
  // until the host's memory runs out.
  if (NUMERIC_TESTS_EMULATED) GTEST_SKIP() << "the emulator does not apply the address-space limit";
  GTEST_FLAG_SET(death_test_style, death_style);
  ThreadsEnv env("3");
  EXPECT_EXIT(fill_report_buffer(), testing::ExitedWithCode(1), "out of memory \\([0-9]+ bytes\\)");
}
#endif

}  // namespace
