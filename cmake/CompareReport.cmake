# Runs PROGRAM (under EMULATOR, its words separated by "|") with standard
# input from /dev/null, writes its standard output to OUT and fails unless it
# exits 0, writes nothing to standard error and its output equals GOLDEN
# byte for byte.
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${PROGRAM}
                INPUT_FILE /dev/null OUTPUT_FILE ${OUT} ERROR_VARIABLE err
                RESULT_VARIABLE rc TIMEOUT 600)
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} exited with ${rc}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} wrote to standard error: ${err}")
endif()
file(SHA256 ${OUT} got)
file(SHA256 ${GOLDEN} want)
if(NOT got STREQUAL want)
  execute_process(COMMAND diff ${GOLDEN} ${OUT} OUTPUT_VARIABLE d)
  message(FATAL_ERROR "report differs from ${GOLDEN}:\n${d}")
endif()
message(STATUS "report equals ${GOLDEN}")
