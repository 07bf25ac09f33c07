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
    if(NOT NUMERIC_HAVE_THREADS)
      set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    endif()
    FetchContent_Declare(GTest SOURCE_DIR ${NUMERIC_GTEST_SOURCE} OVERRIDE_FIND_PACKAGE)
    FetchContent_MakeAvailable(GTest)
    # gtest's own project turns exceptions on for itself: where the suite
    # has none (a C++ library without them), it and every test are told to
    # throw none; and to capture no stream where there is no dup.
    if(NOT NUMERIC_HAVE_EXCEPTIONS)
      target_compile_definitions(gtest PUBLIC GTEST_HAS_EXCEPTIONS=0)
      set_property(TARGET gtest gtest_main APPEND_STRING PROPERTY COMPILE_FLAGS " -fno-exceptions")
    endif()
    if(NOT NUMERIC_HAVE_DUP)
      target_compile_definitions(gtest PUBLIC GTEST_HAS_STREAM_REDIRECTION=0)
    endif()
    # Not our code: a compiler's new warning in it must not stop the build.
    set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    # Compiled in every such build; -O1 halves its compile time, and the
    # speed of the test framework itself does not matter.
    target_compile_options(gtest PRIVATE -O1)
    target_compile_options(gtest_main PRIVATE -O1)
  endif()
endif()
