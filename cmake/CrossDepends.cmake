# Read by CPack (CPACK_PROJECT_CONFIG_FILE) before it packs a cross build:
# the Depends of the .deb, from dpkg-shlibdeps on the programs with the
# target's libraries in the cross sysroot. The sysroot's shlibs files name
# the foreign packages (libc6:arm64 on an amd64 machine); on the target
# they are its own, so the qualifier goes. The including file sets
# SUITE_SHLIBDEPS (the tool), SUITE_SHLIBDEPS_LIBS (the sysroot's lib/),
# SUITE_SHLIBDEPS_DIR (a scratch folder), SUITE_SHLIBDEPS_ARCH and
# SUITE_SHLIBDEPS_PROGRAMS.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
# dpkg-shlibdeps wants a source package around it: an empty debian/control.
file(REMOVE_RECURSE ${SUITE_SHLIBDEPS_DIR})
file(MAKE_DIRECTORY ${SUITE_SHLIBDEPS_DIR}/debian)
file(TOUCH ${SUITE_SHLIBDEPS_DIR}/debian/control)
execute_process(
  COMMAND ${SUITE_SHLIBDEPS} -l${SUITE_SHLIBDEPS_LIBS} -O ${SUITE_SHLIBDEPS_PROGRAMS}
  WORKING_DIRECTORY ${SUITE_SHLIBDEPS_DIR}
  OUTPUT_VARIABLE depends ERROR_VARIABLE err RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE ${SUITE_SHLIBDEPS_DIR})
if(NOT rc EQUAL 0 OR NOT depends MATCHES "^shlibs:Depends=(.+)$")
  message(FATAL_ERROR "dpkg-shlibdeps on the programs failed (${rc}): ${err}${depends}")
endif()
string(REPLACE ":${SUITE_SHLIBDEPS_ARCH}" "" CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
