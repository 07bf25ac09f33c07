# One helper per kind of target, so that each folder's CMakeLists.txt is a
# few lines.

set_property(GLOBAL PROPERTY SUITE_PROGRAMS "")

# Where suite_program installs the programs: bin/, or on Windows the folder
# a user unpacks and runs the .exe files from.
include(GNUInstallDirs)
if(WIN32)
  set(CMAKE_INSTALL_BINDIR .)
endif()

# suite_library(name src...): a folder's numerical routines.
function(suite_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC suite_flags)
endfunction()

# suite_program(name lib src...): one of the seven programs; installed to
# CMAKE_INSTALL_BINDIR (bin/, or the package folder itself on Windows).
function(suite_program name lib)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${lib} suite_program_flags)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${name})
  set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAM_LIBRARIES ${lib})
  # A test copy, <name>_x87_start, that starts with the x87 control word the
  # test names (common/tests/x87_start_word.cpp): where the system's start
  # word could decide the digits and only a whole run shows it, on Windows
  # (which starts the unit at 53 bits, Wine at 64) and where doubles live
  # in the unit. The x86-64 Linux builds check the set itself
  # (arith_mode_test).
  if(BUILD_TESTING AND NUMERIC_X87_MODE AND (WIN32 OR NOT NUMERIC_HAVE_EXACT_DOUBLE_EVAL)
     AND NOT NUMERIC_SANITIZE AND NOT NUMERIC_TSAN AND NOT NUMERIC_MEMCHECK)
    add_executable(${name}_x87_start ${ARGN} ${PROJECT_SOURCE_DIR}/common/tests/x87_start_word.cpp)
    target_link_libraries(${name}_x87_start PRIVATE ${lib} suite_program_flags)
    set_property(GLOBAL APPEND PROPERTY SUITE_X87_START_PROGRAMS ${name})
  endif()
endfunction()

# The x87 control words the test copies above start with: Windows' (53
# bits), Linux's and Wine's (64 bits), and 24 bits, which the division of
# the software type cannot work with, so that a start-up that leaves the
# precision as it found it fails in every build.
set(SUITE_X87_START_WORDS 0x027F 0x037F 0x007F)

# suite_test(name lib src...): a GoogleTest program over a folder's library.
function(suite_test name lib)
  if(NOT BUILD_TESTING)
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${lib} suite_test_support GTest::gtest_main)
  # The files of one test program share most of their headers (GoogleTest's
  # above all): compiled as one unit, they cost half as much.
  list(LENGTH ARGN files)
  if(files GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  endif()
  # A cross build compiles the tests' own code with -O1, which costs less
  # than half the build's optimisation; the libraries under test keep the
  # build's flags, as does a test that sets NUMERIC_BUILD_OPTIMISATION on
  # itself, since it checks the inline operations that it compiles itself.
  if(CMAKE_CROSSCOMPILING)
    target_compile_options(${name} PRIVATE $<$<NOT:$<BOOL:$<TARGET_PROPERTY:NUMERIC_BUILD_OPTIMISATION>>>:-O1>)
  endif()
  # Under an emulator a test program cannot start itself again.
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    target_compile_definitions(${name} PRIVATE NUMERIC_TESTS_EMULATED=1)
  endif()
  set(gconv_env)
  if(NUMERIC_GCONV_PATH)
    set(gconv_env ENVIRONMENT GCONV_PATH=${NUMERIC_GCONV_PATH})
  endif()
  if(WIN32)
    # One test per program: listing the cases would start each .exe (under
    # Wine, when cross-compiling) once more at build time.
    add_test(NAME ${name} COMMAND ${name})
  elseif(CMAKE_CROSSCOMPILING)
    # Debian's cross C libraries have no gconv modules (and WASI's
    # converts GBK to nothing): a test that needs iconv for GBK is skipped
    # there, unless the toolchain names modules in NUMERIC_GCONV_PATH; the
    # report tests still compare the GBK bytes themselves.
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 120
                         PROPERTIES SKIP_REGULAR_EXPRESSION "iconv_open failed|no GBK conversion" ${gconv_env})
  else()
    # Each case is named after its program, so a failing name says where it is.
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# The random cases per operation of the fast paths' differential tests:
# 10^7 in the reference build (g++, the x87 unit, natively), 10^6 in the
# others, whose code differs only in the compiler, the flags or the
# emulator. NUMERIC_DIFF_CASES overrides it at run time.
set(NUMERIC_FUSED_CASES 1000000)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NUMERIC_ARITH STREQUAL "x87" AND NOT CMAKE_CROSSCOMPILING
   AND NOT NUMERIC_UTF8_TEXT AND NOT NUMERIC_SANITIZE AND NOT NUMERIC_TSAN AND NOT NUMERIC_MEMCHECK)
  set(NUMERIC_FUSED_CASES 10000000)
endif()

# suite_differential_test(name lib src... [EMULATED_CASES n]): a test of
# fast paths against the x87 unit (or the software type), compiled with
# the build's optimisation since it checks the inline operations it
# compiles itself; NUMERIC_FUSED_CASES random cases per operation, or n
# under an emulator.
function(suite_differential_test name lib)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EMULATED_CASES" "")
  suite_test(${name} ${lib} ${arg_UNPARSED_ARGUMENTS})
  if(NOT BUILD_TESTING)
    return()
  endif()
  set_target_properties(${name} PROPERTIES NUMERIC_BUILD_OPTIMISATION ON)
  set(cases ${NUMERIC_FUSED_CASES})
  if(CMAKE_CROSSCOMPILING_EMULATOR AND arg_EMULATED_CASES)
    set(cases ${arg_EMULATED_CASES})
  endif()
  target_compile_definitions(${name} PRIVATE NUMERIC_FUSED_CASES=${cases})
endfunction()

# suite_bench(name lib src...): a Google Benchmark program; never run as a test.
function(suite_bench name lib)
  if(NOT NUMERIC_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${lib} benchmark::benchmark_main)
endfunction()

# suite_crmath_test(name lib src... [ARGUMENTS src...]): cos, sin and log
# against MPFR (common/tests/mpfr_truth.h), as <name> and once more with the
# portable 64x64-bit products as <name with _test replaced by
# _portable_test>; nothing where there is no MPFR. ARGUMENTS are sources
# that compute a program's own arguments through an interface that holds
# `extended`: built once, with the build's product path, and given to both.
function(suite_crmath_test name lib)
  if(NOT TARGET crmath_mpfr)
    return()
  endif()
  cmake_parse_arguments(C "" "" "ARGUMENTS" ${ARGN})
  string(REGEX REPLACE "_test$" "_portable_test" portable ${name})
  if(C_ARGUMENTS)
    add_library(${name}_arguments STATIC ${C_ARGUMENTS})
    target_link_libraries(${name}_arguments PUBLIC ${lib})
  endif()
  foreach(t ${name} ${portable})
    suite_test(${t} ${lib} ${C_UNPARSED_ARGUMENTS})
    target_link_libraries(${t} PRIVATE crmath_mpfr)
    if(C_ARGUMENTS)
      target_link_libraries(${t} PRIVATE ${name}_arguments)
    endif()
  endforeach()
  target_sources(${portable} PRIVATE ${PROJECT_SOURCE_DIR}/common/arith/crmath.cpp)
  target_compile_definitions(${portable} PRIVATE NUMERIC_PORTABLE_U128=1)
endfunction()
