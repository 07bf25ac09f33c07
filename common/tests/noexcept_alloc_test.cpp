// Allocation failure where the code is built without exceptions, as on a
// target whose C++ library has none (WebAssembly under WASI): operator new
// is checked_malloc there (common/alloc.cpp), so a container that cannot
// grow ends the program as a failed malloc does, never with a null pointer
// or an abort. This program and its copy of alloc.cpp are built with
// -fno-exceptions, here, where death tests can run.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/report.h"

#ifdef __cpp_exceptions
#error "built with -fno-exceptions"
#endif
#ifndef NUMERIC_TESTS_EMULATED
#define NUMERIC_TESTS_EMULATED 0
#endif

namespace {

// 1.5 GiB under a 1 GiB address-space limit: more than can be had, yet
// within what a 32-bit container may ask for.
constexpr std::size_t too_much = std::size_t{3} << 29;

void limit_address_space() {
  const rlimit lim{1ul << 30, 1ul << 30};
  setrlimit(RLIMIT_AS, &lim);
}

TEST(NoExceptionsAllocDeathTest, FailedNewEndsAsAFailedMalloc) {
  if (NUMERIC_TESTS_EMULATED) GTEST_SKIP() << "the address-space limit binds the emulator too";
  const struct {
    const char* what;
    void (*grow)();
  } cases[] = {
      {"vector", [] { std::vector<char>().reserve(too_much); }},
      {"string", [] { std::string().reserve(too_much); }},
      // Kept, so that the compiler cannot leave the pair of new and delete out.
      {"new[]",
       [] {
         char* volatile p = new char[too_much];
         delete[] p;
       }},
      // Half fits; the task's buffer cannot hold a copy of it as well.
      {"report buffer",
       [] {
         const std::string chunk(too_much / 2, 'x');
         std::string buffer;
         report_capture(&buffer);
         report_write(chunk);
       }},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          limit_address_space();
          c.grow();
          std::exit(0);
        },
        testing::ExitedWithCode(1), "out of memory \\([0-9]+ bytes\\)")
        << c.what;
  }
}

}  // namespace
