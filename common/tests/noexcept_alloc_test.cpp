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

// Kept where the compiler must assume they are read, so that it cannot
// leave an allocation out.
std::vector<char> kept_vector;
std::string kept_string, kept_buffer;
char* volatile kept_array;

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
      {"vector", [] { kept_vector.reserve(too_much); }},
      {"string", [] { kept_string.reserve(too_much); }},
      {"new[]", [] { kept_array = new char[too_much]; }},
      // Half fits; the task's buffer cannot hold a copy of it as well.
      {"report buffer",
       [] {
         kept_string.assign(too_much / 2, 'x');
         report_capture(&kept_buffer);
         report_write(kept_string);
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
