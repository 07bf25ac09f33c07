# Installation layout and packages:
#   cmake --build <dir> --target package
# On Linux numeric-suite-<version>-Linux-<processor>.tar.gz (x86_64,
# aarch64, ...) and the Debian package numeric-suite_<version>_<arch>.deb
# (amd64, arm64, ...; in a cross build the target's): the programs, their
# manual pages, the copyright file and the changelog. In the Windows builds
# numeric-suite-<version>-win64.zip (64-bit) or -win32.zip (32-bit x86):
# the .exe files, the licence and a note on the programs, in one folder.
# Beside them SHA256SUMS. Checked by tools/check-packages;
# tools/check-reproducible builds them again elsewhere and compares the
# bytes.

# The manual pages and the documents; the programs' directory is
# Targets.cmake's, which installs them.
include(GNUInstallDirs)
set(SUITE_PACKAGE_NAME numeric-suite)
set(NUMERIC_PACKAGE_CONTACT "Numeric Suite Authors <numeric-suite@users.noreply.example>"
    CACHE STRING "Maintainer of the Debian package")
include(${CMAKE_CURRENT_LIST_DIR}/ChangelogDate.cmake)
# Directories in the packages rwxr-xr-x, whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# suite_cross_depends(<program>...): the .deb of a cross build is for the
# target's architecture, and its Depends come from dpkg-shlibdeps run on the
# programs just before CPack packs them (cmake/CrossDepends.cmake), with the
# target's libraries in the cross sysroot.
macro(suite_cross_depends)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${NUMERIC_DEB_ARCH})
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(files)
  foreach(p IN ITEMS ${ARGN})
    list(APPEND files "$<TARGET_FILE:${p}>")
  endforeach()
  string(APPEND project_config "set(SUITE_SHLIBDEPS \"${NUMERIC_DPKG_SHLIBDEPS}\")
set(SUITE_SHLIBDEPS_LIBS \"${CMAKE_FIND_ROOT_PATH}/lib\")
set(SUITE_SHLIBDEPS_DIR \"${out}/shlibdeps\")
set(SUITE_SHLIBDEPS_ARCH \"${NUMERIC_DEB_ARCH}\")
set(SUITE_SHLIBDEPS_PROGRAMS \"${files}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/CrossDepends.cmake\")
")
endmacro()

# suite_packages(): installs the manual pages and the documents beside the
# programs and sets up CPack; called once, after every program is defined.
function(suite_packages)
  get_property(programs GLOBAL PROPERTY SUITE_PROGRAMS)
  set(out ${CMAKE_BINARY_DIR}/packaging)

  # The licence's own lines make the copyright notice and the licence text.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE: no line \"Copyright (c) ...\" followed by the licence text")
  endif()
  set(SUITE_COPYRIGHT ${CMAKE_MATCH_1})
  string(REGEX REPLACE "\n\n" "\n.\n" text "${CMAKE_MATCH_2}")
  string(REPLACE "\n" "\n " SUITE_LICENSE_TEXT " ${text}")

  if(WIN32)
    # The zip's name and its note say which Windows it is for.
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(CPACK_SYSTEM_NAME win64)
      set(SUITE_WINDOWS "64-bit Windows")
    else()
      set(CPACK_SYSTEM_NAME win32)
      set(SUITE_WINDOWS "32-bit Windows (and 64-bit)")
    endif()
    # Text files for Windows users: CR LF line ends.
    string(REPLACE "\n" "\r\n" text "${licence}")
    file(WRITE ${out}/LICENSE.txt "${text}")
    file(READ ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt text)
    string(CONFIGURE "${text}" text @ONLY)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${out}/README.txt "${text}")
    install(FILES ${out}/LICENSE.txt ${out}/README.txt DESTINATION .)
    set(CPACK_GENERATOR ZIP)
  else()
    # Debian wants manual pages and changelogs compressed, without a
    # timestamp in the gzip header.
    set(doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SUITE_PACKAGE_NAME})
    set(gzipped)
    foreach(p IN LISTS programs)
      set(page ${PROJECT_SOURCE_DIR}/man/${p}.1)
      if(NOT EXISTS ${page})
        message(FATAL_ERROR "${p} has no manual page ${page}")
      endif()
      list(APPEND gzipped ${page}=${out}/man/${p}.1.gz)
      # Its Chinese translation, which man -L zh_CN (or a zh_CN locale) shows.
      set(page ${PROJECT_SOURCE_DIR}/man/zh_CN/man1/${p}.1)
      if(NOT EXISTS ${page})
        message(FATAL_ERROR "${p} has no Chinese manual page ${page}")
      endif()
      list(APPEND gzipped ${page}=${out}/man/zh_CN/${p}.1.gz)
    endforeach()
    file(MAKE_DIRECTORY ${out}/man/zh_CN)
    list(APPEND gzipped ${PROJECT_SOURCE_DIR}/packaging/changelog=${out}/changelog.gz)
    set(outputs)
    foreach(pair IN LISTS gzipped)
      string(REPLACE "=" ";" pair "${pair}")
      list(GET pair 0 in)
      list(GET pair 1 gz)
      add_custom_command(OUTPUT ${gz}
        COMMAND ${CMAKE_COMMAND} -DIN=${in} -DOUT=${gz} -P ${PROJECT_SOURCE_DIR}/cmake/GzipFile.cmake
        DEPENDS ${in} ${PROJECT_SOURCE_DIR}/cmake/GzipFile.cmake VERBATIM)
      list(APPEND outputs ${gz})
    endforeach()
    add_custom_target(package_docs ALL DEPENDS ${outputs})
    set(zh_pages ${outputs})
    list(FILTER zh_pages INCLUDE REGEX "/man/zh_CN/[^/]*\\.1\\.gz$")
    list(FILTER outputs INCLUDE REGEX "/man/[^/]*\\.1\\.gz$")
    install(FILES ${outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${zh_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1)

    # The changelog's first entry must be this version.
    file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog first LIMIT_COUNT 1)
    if(NOT first MATCHES "^${SUITE_PACKAGE_NAME} \\(${PROJECT_VERSION}\\) ")
      message(FATAL_ERROR "packaging/changelog: the first entry is not version ${PROJECT_VERSION}: ${first}")
    endif()
    # Stripped as Debian's dh_strip does it: also without the compiler's
    # .comment and .note sections.
    if(CMAKE_STRIP)
      foreach(p IN LISTS programs)
        install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${p}>\"
    COMMAND_ERROR_IS_FATAL ANY)
endif()")
      endforeach()
    endif()

    configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${out}/copyright @ONLY)
    install(FILES ${out}/copyright ${out}/changelog.gz DESTINATION ${doc})
    # The machine in the name of the .tar.gz as well, so that the x86-64
    # and the AArch64 one can lie side by side.
    set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
    set(CPACK_GENERATOR TGZ DEB)
  endif()

  set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE_NAME})
  set(CPACK_PACKAGE_VENDOR "the numeric suite authors")
  set(CPACK_PACKAGE_CONTACT "${NUMERIC_PACKAGE_CONTACT}")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console programs for experiments in numerical analysis")
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_SOURCE_GENERATOR TGZ)
  set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build/")

  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Seven small programs, each running one fixed experiment on built-in data
and printing a report: partial sums of a series (series_psi), Lagrange
interpolation on equally spaced and Chebyshev nodes (interp_error), a
trigonometric least-squares fit (lsq_trig_fit), a 9x9 linear system by
Gaussian elimination (gauss_pivot) and by Gauss-Seidel and SOR iteration
(iter_solve), a symmetric eigenproblem by Jacobi rotations (jacobi_eigen)
and an initial-value problem by the Runge-Kutta and Adams methods
(ode_order), each with the errors or convergence figures that judge the
method.

The reports reproduce those of a reference console byte for byte: every
operation with a 64-bit significand, numbers to 16 digits with a
three-digit exponent, and the Chinese message texts as GBK.]=])
  # Every time in the packages is that of the changelog's top entry (or
  # SOURCE_DATE_EPOCH when cpack runs), not the build's; CPack reads it from
  # the project config file, and cmake/RepackArchives.cmake packs each
  # package again with it, sorted and with fixed owners and modes.
  suite_changelog_epoch(${PROJECT_SOURCE_DIR}/packaging/changelog epoch)
  set(project_config "set(SUITE_SOURCE_DATE_EPOCH ${epoch})
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
")
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/RepackArchives.cmake)
  # The date's reading, against GNU date (a build machine's tool, so only
  # where the build runs its own tests).
  if(BUILD_TESTING AND NOT CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX)
    add_test(NAME packaging.changelog_date
      COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/packaging/tests/changelog-date.cmake)
  endif()
  if(CMAKE_CROSSCOMPILING AND NOT WIN32)
    find_program(NUMERIC_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(NUMERIC_DEB_ARCH AND NUMERIC_DPKG_SHLIBDEPS)
      suite_cross_depends(${programs})
    elseif(CMAKE_SYSTEM_NAME STREQUAL "Generic")
      # No operating system (WebAssembly): no Debian architecture to miss.
      set(CPACK_GENERATOR TGZ)
    else()
      message(STATUS "Packages: no .deb, the target's Debian architecture is not known (package dpkg-dev)")
      set(CPACK_GENERATOR TGZ)
    endif()
  endif()
  file(GENERATE OUTPUT ${out}/CPackProject.cmake CONTENT "${project_config}")
  set(CPACK_PROJECT_CONFIG_FILE ${out}/CPackProject.cmake)
  include(CPack)
endfunction()
