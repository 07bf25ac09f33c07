# The evaluation type of the suite, chosen once for every target: sets
# NUMERIC_ARITH (x87, soft or double) and NUMERIC_SOFT_EXTENDED, which
# suite_flags passes to the code, and NUMERIC_X87_MODE, true where the
# programs compute in the x87 unit and so set its control word at start
# (set_arith_mode).

include(CheckCXXSourceCompiles)

# The evaluation type (NUMERIC_ARITHMETIC): x87 is long double where it has
# the 64-bit significand and double carries no excess precision (x86-64
# GCC/Clang, MinGW-w64; not i386 with x87 doubles); soft is the software
# type with the same results, for every other host; double is plain double,
# native speed with different last digits. auto picks x87, else soft.
set(NUMERIC_ARITHMETIC auto CACHE STRING "Evaluation type: auto, x87, soft or double")
set_property(CACHE NUMERIC_ARITHMETIC PROPERTY STRINGS auto x87 soft double)
option(NUMERIC_PORTABLE_U128 "Software type: 64x64-bit products from 32-bit halves, without unsigned __int128" OFF)
check_cxx_source_compiles([[
  #include <cfloat>
  #include <limits>
  static_assert(std::numeric_limits<long double>::digits == 64);
  static_assert(FLT_EVAL_METHOD == 0);
  int main() {}
]] NUMERIC_HAVE_X87_LONG_DOUBLE)
# Double arithmetic without excess precision (not so on i386 with x87 double
# math, where every double lives in the x87 unit).
check_cxx_source_compiles([[
  #include <cfloat>
  static_assert(FLT_EVAL_METHOD == 0);
  int main() {}
]] NUMERIC_HAVE_EXACT_DOUBLE_EVAL)

if(NUMERIC_ARITHMETIC STREQUAL "auto")
  if(NUMERIC_HAVE_X87_LONG_DOUBLE)
    set(NUMERIC_ARITH x87)
  else()
    set(NUMERIC_ARITH soft)
  endif()
elseif(NUMERIC_ARITHMETIC MATCHES "^(x87|soft|double)$")
  set(NUMERIC_ARITH ${NUMERIC_ARITHMETIC})
else()
  message(FATAL_ERROR "NUMERIC_ARITHMETIC must be auto, x87, soft or double, not '${NUMERIC_ARITHMETIC}'")
endif()
if(NUMERIC_ARITH STREQUAL "x87" AND NOT NUMERIC_HAVE_X87_LONG_DOUBLE)
  message(FATAL_ERROR "NUMERIC_ARITHMETIC=x87: long double has no 64-bit significand here, or double "
                      "has excess precision; use soft")
endif()
set(NUMERIC_SOFT_EXTENDED OFF)
if(NUMERIC_ARITH STREQUAL "double")
  message(STATUS "Arithmetic: double (plain double, last digits may differ from the reference)")
elseif(NUMERIC_ARITH STREQUAL "soft")
  set(NUMERIC_SOFT_EXTENDED ON)
  if(NUMERIC_PORTABLE_U128)
    message(STATUS "Arithmetic: soft (software 64-bit significand, portable 64x64-bit products)")
  else()
    message(STATUS "Arithmetic: soft (software 64-bit significand)")
  endif()
else()
  message(STATUS "Arithmetic: x87 (long double, 64-bit significand)")
endif()

# The x87 unit computes the x87 build's long double, and the software
# build's doubles where they live in the unit (32-bit x86 without SSE2).
set(NUMERIC_X87_MODE OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND (NUMERIC_ARITH STREQUAL "x87" OR (NUMERIC_ARITH STREQUAL "soft" AND NOT NUMERIC_HAVE_EXACT_DOUBLE_EVAL)))
  set(NUMERIC_X87_MODE ON)
endif()
