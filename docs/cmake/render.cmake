# Renders one figure: gnuplot runs SCRIPT with the variables dir (the
# script's directory), data (the CSV directory) and out (the SVG to write).
# With -DCHECK_ONLY=ON it only makes sure that gnuplot is there.
find_program(GNUPLOT gnuplot)
if(NOT GNUPLOT)
  message(FATAL_ERROR
    "docs: gnuplot not found. The figures are rendered by gnuplot; on Debian "
    "install the package gnuplot-nox (apt-get install gnuplot-nox), then build "
    "the docs target again.")
endif()
if(CHECK_ONLY)
  return()
endif()

get_filename_component(dir ${SCRIPT} DIRECTORY)
execute_process(
  COMMAND ${GNUPLOT} -e "dir='${dir}/'" -e "data='${DATA}'" -e "out='${OUT}.tmp'" ${SCRIPT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT}.tmp)
  message(FATAL_ERROR "docs: gnuplot failed on ${SCRIPT}")
endif()
# Only a finished figure replaces the committed one.
file(RENAME ${OUT}.tmp ${OUT})
