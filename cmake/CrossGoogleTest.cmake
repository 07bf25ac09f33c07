# Cross builds (Windows, the other Linux machines) and builds with another
# C++ library (NUMERIC_BUILD_GTEST: libc++): GoogleTest for them is rarely
# installed, but its source is (Debian's googletest package); build it with
# the suite then.
option(NUMERIC_BUILD_GTEST "Build GoogleTest from its source with the suite, not the installed one" OFF)
if(WIN32 OR CMAKE_CROSSCOMPILING OR NUMERIC_BUILD_GTEST)
  if(NOT NUMERIC_BUILD_GTEST)
    find_package(GTest QUIET)
  endif()
  set(NUMERIC_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source to build when no GoogleTest is installed")
  if(NOT GTest_FOUND AND EXISTS ${NUMERIC_GTEST_SOURCE}/CMakeLists.txt)
    include(FetchContent)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    if(WIN32)
      # Win32 threads inside gtest, the same in the library and its users.
      set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    endif()
    FetchContent_Declare(GTest SOURCE_DIR ${NUMERIC_GTEST_SOURCE} OVERRIDE_FIND_PACKAGE)
    FetchContent_MakeAvailable(GTest)
    # Not our code: a compiler's new warning in it must not stop the build.
    set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    # Compiled in every such build; -O1 halves its compile time, and the
    # speed of the test framework itself does not matter.
    target_compile_options(gtest PRIVATE -O1)
    target_compile_options(gtest_main PRIVATE -O1)
  endif()
endif()
