# The flags of the whole suite's own code: suite_flags, which each target
# links, and suite_program_flags, for the seven programs alone. A flag of
# one file, one kind of target or one machine is set beside it: arith.cpp's
# -fno-math-errno (common/CMakeLists.txt), the cross tests' -O1
# (Targets.cmake), three tests' own (common/tests/CMakeLists.txt),
# GoogleTest's when built from source (CrossGoogleTest.cmake), each
# toolchain's (wasm32-wasi.cmake, i686-linux-gnu.cmake) and the i686-sse2
# and libcxx presets' choice of unit and C++ library.

if(NUMERIC_UTF8_TEXT)
  message(STATUS "Message texts: UTF-8")
else()
  message(STATUS "Message texts: GBK")
endif()

add_library(suite_flags INTERFACE)
# Warnings fail the build through the presets (CMAKE_COMPILE_WARNING_AS_ERROR),
# so that a newer compiler's new warnings do not stop a user's own build.
target_compile_options(suite_flags INTERFACE
  -Wall -Wextra -Wpedantic
  # Contraction into fused multiply-adds would skip the rounding of products.
  -ffp-contract=off
  # No build path in the objects (__FILE__, debug information), so that the
  # programs are the same from any checkout; the build tree's last, so that
  # it wins inside the source tree.
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
  -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
target_compile_definitions(suite_flags INTERFACE
  NUMERIC_PLAIN_DOUBLE=$<STREQUAL:${NUMERIC_ARITH},double>
  NUMERIC_SOFT_EXTENDED=$<BOOL:${NUMERIC_SOFT_EXTENDED}>
  NUMERIC_UTF8_TEXT=$<BOOL:${NUMERIC_UTF8_TEXT}>
  NUMERIC_HAVE_THREADS=$<BOOL:${NUMERIC_HAVE_THREADS}>
  NUMERIC_HAVE_TERMIOS=$<BOOL:${NUMERIC_HAVE_TERMIOS}>)
# Defined only when set, so that a test can force the portable path alone.
if(NUMERIC_PORTABLE_U128)
  target_compile_definitions(suite_flags INTERFACE NUMERIC_PORTABLE_U128=1)
endif()
target_include_directories(suite_flags INTERFACE ${PROJECT_SOURCE_DIR})
# Every rounding of an extended value to double is written out (to_double
# or a cast): an implicit one fails the build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(suite_flags INTERFACE -Wimplicit-float-conversion)
else()
  target_compile_options(suite_flags INTERFACE -Wfloat-conversion)
endif()
if(NUMERIC_MEMCHECK)
  # Valgrind names the source line of each error from the debug information;
  # valgrind 3.19 cannot read clang 14's default DWARF 5, so clang writes 4.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(suite_flags INTERFACE -gdwarf-4)
  else()
    target_compile_options(suite_flags INTERFACE -g)
  endif()
endif()
if(NUMERIC_SANITIZE)
  target_compile_options(suite_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(suite_flags INTERFACE -fsanitize=address,undefined)
endif()
if(NUMERIC_TSAN)
  if(NUMERIC_SANITIZE)
    message(FATAL_ERROR "NUMERIC_TSAN and NUMERIC_SANITIZE cannot be combined")
  endif()
  target_compile_options(suite_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(suite_flags INTERFACE -fsanitize=thread)
endif()

# The programs on Linux link the C++ runtime and libgcc statically, as the
# Windows build does: loading the shared libstdc++ cost more than the four
# short experiments themselves. The sanitizers need their shared runtimes,
# and valgrind frees the runtime's exception pool at exit only in a shared
# libstdc++ (through __gnu_cxx::__freeres), so those builds keep them.
add_library(suite_program_flags INTERFACE)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT NUMERIC_SANITIZE AND NOT NUMERIC_TSAN AND NOT NUMERIC_MEMCHECK)
  target_link_options(suite_program_flags INTERFACE -static-libstdc++ -static-libgcc)
  # Of the shared libm the programs would need only fegetround and fesetround
  # (libstdc++'s std::to_chars object names them, for long double) and sqrt,
  # which sqrt_double takes from the instruction itself (arith.cpp, without
  # errno). Loading libm.so.6 is a tenth of a short program's run (figures in
  # docs/development.md), so on x86-64 the two come from the C library's
  # static libm, after the static libstdc++ that names them, and --as-needed
  # leaves libm.so.6 out. There they use nothing but the C library's public
  # symbols (tools/check-packages checks that no program needs a private
  # one). Other machines' fesetround reads the
  # loader's private data (_dl_hwcap2 on POWER, _dl_x86_cpu_features on
  # 32-bit x86), so their programs keep the shared libm, as do those of a
  # build whose link fails here (no libm.a, or not libstdc++).
  if(NOT CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|amd64|AMD64)$")
    set(static_libm -Wl,-Bstatic,-lstdc++,-lm,-Bdynamic)
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-libstdc++ -static-libgcc -Wl,--as-needed ${static_libm})
    check_cxx_source_compiles([[
#include <charconv>
#include <version>
#ifndef __GLIBCXX__
#error "not libstdc++"
#endif
int main(int argc, char**) {
  char s[32];
  return *std::to_chars(s, s + 32, 1.0 / argc, std::chars_format::scientific, 15).ptr;
}]] NUMERIC_STATIC_LIBM)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(NUMERIC_STATIC_LIBM)
      target_link_options(suite_program_flags INTERFACE -Wl,--as-needed)
      target_link_libraries(suite_program_flags INTERFACE ${static_libm})
    endif()
  endif()
endif()
# On Windows every executable, tests included, holds libgcc, libstdc++ and
# winpthread, so that it runs without extra DLLs (under Wine too).
if(WIN32)
  target_link_options(suite_flags INTERFACE -static)
endif()

if(NUMERIC_MEMCHECK)
  if(NUMERIC_SANITIZE OR NUMERIC_TSAN)
    message(FATAL_ERROR "NUMERIC_MEMCHECK and NUMERIC_SANITIZE or NUMERIC_TSAN exclude each other: valgrind cannot run sanitized programs")
  endif()
endif()

# The Debian architecture of the programs: the machine's, or in a cross
# build the target's (arm64 for aarch64-linux-gnu). Empty where dpkg is not
# there to tell; the hardening flags and the .deb need it.
set(NUMERIC_DEB_ARCH "")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_program(NUMERIC_DPKG_ARCHITECTURE dpkg-architecture)
  if(NUMERIC_DPKG_ARCHITECTURE AND CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE)
    execute_process(
      COMMAND ${NUMERIC_DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
      OUTPUT_VARIABLE NUMERIC_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  elseif(NUMERIC_DPKG_ARCHITECTURE AND NOT CMAKE_CROSSCOMPILING)
    execute_process(
      COMMAND ${NUMERIC_DPKG_ARCHITECTURE} -qDEB_HOST_ARCH
      OUTPUT_VARIABLE NUMERIC_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()

# Debian's hardening flags for Linux builds, as dpkg-buildflags gives them
# for the target's architecture. Only the hardening flags are taken:
# optimisation, debug and any other flag stay the build's own, so the
# arithmetic does not change. Fortification needs an optimised build.
option(NUMERIC_HARDENING "Build with Debian's hardening flags (from dpkg-buildflags)" ON)
find_program(NUMERIC_DPKG_BUILDFLAGS dpkg-buildflags)
if(NUMERIC_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NUMERIC_DEB_ARCH
   AND NOT NUMERIC_SANITIZE AND NUMERIC_DPKG_BUILDFLAGS)
  set(hardening_compile)
  set(hardening_link)
  foreach(var CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${NUMERIC_DEB_ARCH} DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${NUMERIC_DPKG_BUILDFLAGS} --get ${var}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    foreach(flag IN LISTS flags)
      if(flag MATCHES "^-D_FORTIFY_SOURCE=")
        # A compiler that fortifies by default would warn of a redefinition.
        list(APPEND hardening_compile -U_FORTIFY_SOURCE ${flag})
      elseif(flag MATCHES "^-(fstack-protector|fstack-clash-protection|fcf-protection|mbranch-protection)"
             OR flag MATCHES "^-(Wformat|Werror=format-security)")
        list(APPEND hardening_compile ${flag})
      elseif(flag MATCHES "^-Wl,-z,(relro|now)$")
        list(APPEND hardening_link ${flag})
      endif()
    endforeach()
  endforeach()
  string(JOIN " " shown ${hardening_compile} ${hardening_link})
  message(STATUS "Hardening: ${shown}")
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  target_compile_options(suite_flags INTERFACE "$<${optimised}:${hardening_compile}>")
  target_link_options(suite_flags INTERFACE "$<${optimised}:${hardening_link}>")
elseif(NUMERIC_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT NUMERIC_DPKG_BUILDFLAGS)
  message(STATUS "Hardening: none, dpkg-buildflags (package dpkg-dev) is not installed")
elseif(NUMERIC_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT NUMERIC_DEB_ARCH)
  message(STATUS "Hardening: none, no Debian architecture for '${CMAKE_LIBRARY_ARCHITECTURE}'")
endif()
