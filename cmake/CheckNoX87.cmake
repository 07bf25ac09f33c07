# Fails if any of FILES (separated by "|") holds an x87 instruction: in the
# software build the suite's own code must not reach the x87 unit. Every x87
# mnemonic begins with "f"; no SSE or integer one does.
string(REPLACE "|" ";" files "${FILES}")
set(found "")
foreach(f IN LISTS files)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${f}
                  OUTPUT_VARIABLE dis RESULT_VARIABLE rc)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "${OBJDUMP} failed on ${f}")
  endif()
  string(REGEX MATCHALL "\n *[0-9a-f]+:\tf[a-z0-9]*[^\n]*" hits "${dis}")
  list(LENGTH hits n)
  if(n GREATER 0)
    list(GET hits 0 first)
    string(STRIP "${first}" first)
    string(APPEND found "${f}: ${n} x87 instructions, e.g. ${first}\n")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "${found}")
endif()
list(LENGTH files n)
message(STATUS "no x87 instruction in ${n} files")
