# The tests that run a built program and compare its report with the
# golden bytes.

if(NUMERIC_MEMCHECK)
  find_program(NUMERIC_VALGRIND valgrind REQUIRED)
endif()

# The command, into `var`, that runs `program` under the cross build's
# emulator and compares its output (kept in the binary directory as `out`)
# with `golden` byte for byte.
macro(suite_emulated_report_command var program golden out)
  string(REPLACE ";" "|" emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  set(${var} ${CMAKE_COMMAND} -DEMULATOR=${emulator} -DPROGRAM=$<TARGET_FILE:${program}>
      -DGOLDEN=${CMAKE_CURRENT_SOURCE_DIR}/${golden} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${out}
      -P ${PROJECT_SOURCE_DIR}/cmake/CompareReport.cmake)
endmacro()

# The golden file this build's reports must equal, into `var`: `golden`
# (<program>.golden, the 64-bit-significand reports), or in the plain-double
# build <program>.plain.golden beside it, whose last digits differ but are
# the same on every machine, since cos, sin and log are the suite's own.
macro(suite_build_golden var golden)
  set(${var} ${golden})
  if(NUMERIC_ARITH STREQUAL "double")
    string(REGEX REPLACE "\\.golden$" ".plain.golden" ${var} "${golden}")
  endif()
endmacro()

# The golden file of `program` (<program>.golden, full path) into `var`:
# where the golden files live is known here alone, from suite_report_test,
# which records each program's in the global property SUITE_GOLDEN
# (program=file, the 64-bit-significand reports) for web/, docs/ and the
# golden target.
function(suite_golden_of var program)
  get_property(goldens GLOBAL PROPERTY SUITE_GOLDEN)
  foreach(g IN LISTS goldens)
    if(g MATCHES "^${program}=(.*)$")
      set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no golden file recorded for ${program} (suite_report_test)")
endfunction()

# The word report_check takes for this build: the stored encoding of the
# texts (gbk, utf8).
macro(suite_report_modes)
  set(encoding gbk)
  if(NUMERIC_UTF8_TEXT)
    set(encoding utf8)
  endif()
endmacro()

# suite_report_test(program golden [EXPONENT_ENV]): runs the built program
# with no terminal and compares its whole standard output with the golden
# bytes of this build (suite_build_golden) (GBK, three-digit exponents) whatever the locale; checks also the
# UTF-8 build against the converted golden, the two-digit exponent rule
# where the program has it, the report on a terminal under UTF-8 and C
# locales, a terminal on one end only (input and errors, or output), the
# pause on a terminal, and the exit status when the report is lost (full
# disk, standard output closed) or its reader leaves early (closed pipe). A memcheck build
# (NUMERIC_MEMCHECK) adds <program>.memcheck, labelled memcheck: the run
# under valgrind, which checks memory only, since valgrind evaluates x87
# operations in double and the report's last digits may differ there.
function(suite_report_test program extended_golden)
  cmake_parse_arguments(R "EXPONENT_ENV" "" "" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY SUITE_GOLDEN "${program}=${CMAKE_CURRENT_SOURCE_DIR}/${extended_golden}")
  suite_build_golden(golden ${extended_golden})
  # report_check needs fork and a pty; on Windows the reports are compared
  # under Wine with the Linux build's (tools/wine-reports).
  if(NOT BUILD_TESTING OR WIN32)
    return()
  endif()
  # Cross builds that run under an emulator, which report_check cannot
  # start: the report alone is compared, with no terminal and no input.
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    suite_emulated_report_command(check ${program} ${golden} ${program}.out)
    add_test(NAME ${program}.report COMMAND ${check})
    set_tests_properties(${program}.report PROPERTIES ENVIRONMENT_MODIFICATION PRINTF_EXPONENT_DIGITS=unset:)
    return()
  endif()
  set(golden_path ${CMAKE_CURRENT_SOURCE_DIR}/${golden})
  set(check $<TARGET_FILE:report_check>)
  set(exe $<TARGET_FILE:${program}>)
  suite_report_modes()
  if(R_EXPONENT_ENV)
    add_test(NAME ${program}.report COMMAND ${check} bytes ${exe} ${golden_path} ${encoding} env3)
    add_test(NAME ${program}.report_two_digit_exponent
             COMMAND ${check} bytes ${exe} ${golden_path} ${encoding} env2)
    set_tests_properties(${program}.report_two_digit_exponent PROPERTIES SKIP_RETURN_CODE 77)
  else()
    add_test(NAME ${program}.report COMMAND ${check} bytes ${exe} ${golden_path} ${encoding} fixed)
  endif()
  add_test(NAME ${program}.report_on_terminal
           COMMAND ${check} terminal-text ${exe} ${golden_path} ${encoding})
  set_tests_properties(${program}.report_on_terminal PROPERTIES SKIP_RETURN_CODE 77)
  if(NUMERIC_GCONV_PATH)
    set_tests_properties(${program}.report_on_terminal PROPERTIES ENVIRONMENT GCONV_PATH=${NUMERIC_GCONV_PATH})
  endif()
  add_test(NAME ${program}.report_to_pipe_from_terminal
           COMMAND ${check} terminal-input ${exe} ${golden_path} ${encoding})
  add_test(NAME ${program}.closed_pipe COMMAND ${check} closed-pipe ${exe})
  add_test(NAME ${program}.full_disk COMMAND ${check} full-disk ${exe})
  add_test(NAME ${program}.closed_stdout COMMAND ${check} closed-stdout ${exe})
  add_test(NAME ${program}.pause_on_terminal COMMAND ${check} terminal ${exe})
  # The report when the program starts with another system's x87 control
  # word (suite_program's test copy; on Windows tools/wine-reports runs it).
  if(TARGET ${program}_x87_start)
    foreach(word IN LISTS SUITE_X87_START_WORDS)
      suite_emulated_report_command(start ${program}_x87_start ${golden} ${program}.x87_start_${word}.out)
      add_test(NAME ${program}.report_x87_start_${word} COMMAND ${start})
      set_tests_properties(${program}.report_x87_start_${word} PROPERTIES
                           ENVIRONMENT_MODIFICATION "NUMERIC_TEST_X87_START=set:${word};PRINTF_EXPONENT_DIGITS=unset:")
    endforeach()
  endif()
  set_tests_properties(${program}.report PROPERTIES SKIP_RETURN_CODE 77)
  if(NUMERIC_MEMCHECK)
    add_test(NAME ${program}.memcheck
      COMMAND ${NUMERIC_VALGRIND} --quiet --error-exitcode=1 --leak-check=full
              --errors-for-leak-kinds=all --show-leak-kinds=all ${exe})
    set_tests_properties(${program}.memcheck PROPERTIES LABELS memcheck)
  endif()
endfunction()

# suite_threads_report_test(program golden [EXPONENT_ENV]): for a program
# that runs parts of its work side by side (common/runner.h): the report
# test again with NUMERIC_THREADS unset, 1, 2 and 3, and with every thread
# pinned to one processor and to two. The bytes never depend on the threads.
find_program(NUMERIC_TASKSET taskset)
function(suite_threads_report_test program extended_golden)
  cmake_parse_arguments(R "EXPONENT_ENV" "" "" ${ARGN})
  suite_build_golden(golden ${extended_golden})
  if(NOT BUILD_TESTING OR WIN32)
    return()
  endif()
  suite_report_modes()
  set(rule fixed)
  if(R_EXPONENT_ENV)
    set(rule env3)
  endif()
  set(runs threads_unset threads_1 threads_2 threads_3)
  if(NUMERIC_TASKSET)
    list(APPEND runs one_cpu two_cpus)
  endif()
  foreach(run IN LISTS runs)
    if(CMAKE_CROSSCOMPILING_EMULATOR)
      # Under the emulator: the report alone, as suite_report_test compares it.
      suite_emulated_report_command(check ${program} ${golden} ${program}.${run}.out)
    else()
      set(check $<TARGET_FILE:report_check> bytes $<TARGET_FILE:${program}> ${CMAKE_CURRENT_SOURCE_DIR}/${golden}
          ${encoding} ${rule})
    endif()
    if(run MATCHES "_cpus?$")
      # Every worker on one processor, or on two.
      set(cpus 1)
      if(run STREQUAL "two_cpus")
        set(cpus 2)
      endif()
      add_test(NAME ${program}.report_${run} COMMAND ${PROJECT_SOURCE_DIR}/tools/pin-cpus ${cpus} ${check})
      set(env "NUMERIC_THREADS=unset:")
    else()
      add_test(NAME ${program}.report_${run} COMMAND ${check})
      string(REPLACE "threads_" "" threads "${run}")
      if(threads STREQUAL "unset")
        set(env "NUMERIC_THREADS=unset:")
      else()
        set(env "NUMERIC_THREADS=set:${threads}")
      endif()
    endif()
    set_tests_properties(${program}.report_${run} PROPERTIES ENVIRONMENT_MODIFICATION "${env};PRINTF_EXPONENT_DIGITS=unset:"
                         SKIP_RETURN_CODE 77)
  endforeach()
endfunction()
