# Toolchain file of the Windows cross builds with Debian's MinGW-w64, for
# the target MINGW_TRIPLE that the preset names: x86_64-w64-mingw32 (64-bit
# Windows, the default) or i686-w64-mingw32 (32-bit), with its libraries
# under /usr/<triple>. The executables link the runtime statically
# (cmake/Flags.cmake), so they run without extra DLLs, and tests run under
# Wine through tools/wine-run.

set(MINGW_TRIPLE x86_64-w64-mingw32 CACHE STRING "MinGW-w64 target: x86_64-w64-mingw32 or i686-w64-mingw32")
# The configure checks' own projects read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINGW_TRIPLE)
if(NOT MINGW_TRIPLE MATCHES "^(x86_64|i686)-w64-mingw32$")
  message(FATAL_ERROR "MINGW_TRIPLE must be x86_64-w64-mingw32 or i686-w64-mingw32, not '${MINGW_TRIPLE}'")
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${CMAKE_MATCH_1})

# The posix thread variant: GoogleTest needs std::mutex and friends, which
# GCC 12's win32 variant lacks.
find_program(CMAKE_CXX_COMPILER NAMES ${MINGW_TRIPLE}-g++-posix ${MINGW_TRIPLE}-g++ REQUIRED)
# GoogleTest's own project enables C as well.
find_program(CMAKE_C_COMPILER NAMES ${MINGW_TRIPLE}-gcc-posix ${MINGW_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${MINGW_TRIPLE}-windres)

# No link time in the PE header: the same source gives the same .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--no-insert-timestamp)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -Wl,--no-insert-timestamp)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest (and anything else CMake runs at build or test time) starts the
# .exe files under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)
