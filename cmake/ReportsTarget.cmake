# The targets 'reports' (run every program and show its report), 'programs'
# (build the seven alone) and 'golden' (rewrite this build's golden files
# from its programs).
function(suite_reports_target)
  get_property(programs GLOBAL PROPERTY SUITE_PROGRAMS)
  # The programs write to the terminal itself, so that the messages come in
  # its characters, but read no input: the pause returns at once instead
  # of waiting seven times.
  set(no_input)
  if(CMAKE_HOST_UNIX)
    set(no_input sh -c "exec \"$0\" </dev/null")
  endif()
  set(cmds)
  foreach(p IN LISTS programs)
    list(APPEND cmds COMMAND ${CMAKE_COMMAND} -E echo "==== ${p} ====" COMMAND ${no_input} $<TARGET_FILE:${p}>)
  endforeach()
  # A short COMMENT: without one the build prints the whole chain of
  # commands, a thousand characters, before the first report.
  add_custom_target(reports ${cmds} DEPENDS ${programs} USES_TERMINAL VERBATIM
                    COMMENT "Running the seven programs")
  # The seven programs and nothing else: what the memcheck runs need.
  add_custom_target(programs DEPENDS ${programs})

  # The software build on x86: none of the suite's own code in the seven
  # programs may use the x87 unit (the differential tests alone compare with
  # it). The objects and libraries are checked, not the linked programs: the
  # statically linked C++ runtime has long double routines of its own. Not
  # where doubles themselves live in the x87 unit (i386 with x87 double math).
  if(BUILD_TESTING AND NUMERIC_SOFT_EXTENDED AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$"
     AND NUMERIC_HAVE_EXACT_DOUBLE_EVAL AND CMAKE_OBJDUMP)
    get_property(libraries GLOBAL PROPERTY SUITE_PROGRAM_LIBRARIES)
    list(APPEND libraries common)
    list(REMOVE_DUPLICATES libraries)
    set(files "")
    foreach(p IN LISTS programs)
      list(APPEND files "$<JOIN:$<TARGET_OBJECTS:${p}>,|>")
    endforeach()
    foreach(l IN LISTS libraries)
      list(APPEND files $<TARGET_FILE:${l}>)
    endforeach()
    list(JOIN files "|" files)
    add_test(NAME programs_hold_no_x87_code
             COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DFILES=${files} -P ${PROJECT_SOURCE_DIR}/cmake/CheckNoX87.cmake)
  endif()

  get_property(goldens GLOBAL PROPERTY SUITE_GOLDEN)
  set(cmds)
  foreach(g IN LISTS goldens)
    string(REPLACE "=" ";" pair "${g}")
    list(GET pair 0 p)
    list(GET pair 1 file)
    suite_build_golden(file ${file})
    list(APPEND cmds COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${p}> -DOUT=${file}
         -P ${PROJECT_SOURCE_DIR}/cmake/WriteGolden.cmake)
  endforeach()
  # The default build writes <program>.golden, the plain-double build
  # <program>.plain.golden (suite_build_golden); never the UTF-8 texts.
  if(NUMERIC_UTF8_TEXT OR WIN32)
    set(cmds COMMAND ${CMAKE_COMMAND} -E echo "golden files come from the default and plain builds (GBK) only" COMMAND ${CMAKE_COMMAND} -E false)
  endif()
  add_custom_target(golden ${cmds} DEPENDS ${programs} VERBATIM)

  # Windows builds: the list of programs for tools/wine-reports, one
  # "name<TAB>path of the .exe" a line.
  if(WIN32)
    set(lines "")
    foreach(p IN LISTS programs)
      string(APPEND lines "${p}\t$<TARGET_FILE:${p}>\n")
    endforeach()
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/suite-programs.txt CONTENT "${lines}")
    # And their test copies with the x87 start words: "name<TAB>word<TAB>path".
    get_property(starts GLOBAL PROPERTY SUITE_X87_START_PROGRAMS)
    set(lines "")
    foreach(p IN LISTS starts)
      foreach(word IN LISTS SUITE_X87_START_WORDS)
        string(APPEND lines "${p}\t${word}\t$<TARGET_FILE:${p}_x87_start>\n")
      endforeach()
    endforeach()
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/suite-x87-start.txt CONTENT "${lines}")
  endif()
endfunction()
