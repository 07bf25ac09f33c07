# Cross build for WebAssembly (WASI) with clang++-14 and Debian's wasi-libc,
# libc++ and compiler-rt for wasm32; the modules (<program>.wasm) and their
# tests run under node's WASI (tools/wasi-run). There is no long double with
# a 64-bit significand, so the configure step picks the software type.
#
# What the target lacks is found by the configure checks (cmake/Platform.cmake),
# not named here: threads, a terminal, fork. Debian's C++ library for wasm32
# has no exception support, so the code is built without exceptions; the
# signal functions are WASI's emulation.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

find_program(CMAKE_CXX_COMPILER NAMES clang++-14 clang++ REQUIRED)
# GoogleTest's own project enables C as well.
find_program(CMAKE_C_COMPILER NAMES clang-14 clang REQUIRED)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
# The Generic platform resets CMAKE_EXECUTABLE_SUFFIX; the per-language one stays.
set(CMAKE_EXECUTABLE_SUFFIX_CXX .wasm)
set(CMAKE_EXECUTABLE_SUFFIX_C .wasm)

set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -D_WASI_EMULATED_SIGNAL")
set(CMAKE_C_FLAGS_INIT "-D_WASI_EMULATED_SIGNAL")
set(CMAKE_CXX_STANDARD_LIBRARIES "-lwasi-emulated-signal")
set(CMAKE_C_STANDARD_LIBRARIES "-lwasi-emulated-signal")

# Libraries and packages of the target only (GoogleTest is built from its
# source then), never the host's.
set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi /usr/include/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest, test discovery and the report comparison start the modules under
# node. The runner makes one directory visible to a module when given
# --dir (NUMERIC_EMULATOR_DIR_OPTION), for tests that read a file. Without
# --no-warnings node writes a warning of an experimental feature (WASI) on
# standard error, where a report test wants nothing.
find_program(NUMERIC_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NUMERIC_NODE} --no-warnings ${CMAKE_CURRENT_LIST_DIR}/../tools/wasi-run)
set(NUMERIC_EMULATOR_DIR_OPTION --dir)
