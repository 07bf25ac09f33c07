# One helper per kind of target, so that each folder's CMakeLists.txt is a
# few lines.

set_property(GLOBAL PROPERTY SUITE_PROGRAMS "")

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
endfunction()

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

# suite_bench(name lib src...): a Google Benchmark program; never run as a test.
function(suite_bench name lib)
  if(NOT NUMERIC_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${lib} benchmark::benchmark_main)
endfunction()
