# Runs PROGRAM with no input and no terminal and writes its standard output to OUT.
unset(ENV{PRINTF_EXPONENT_DIGITS})
execute_process(COMMAND ${PROGRAM} INPUT_FILE /dev/null OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${rc}")
endif()
message(STATUS "wrote ${OUT}")
