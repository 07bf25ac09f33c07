# Run by CPack after it has made its packages (CPACK_POST_BUILD_SCRIPTS):
# packs each again so that the same source gives the same bytes, whoever
# builds it where and when. CPack takes the order of a .tar.gz's entries
# from the directory and their owners from the builder, and the modes of a
# .deb's ar members from the umask. Each package is unpacked and packed
# again with:
# - every time from SUITE_SOURCE_DATE_EPOCH (the top entry of the changelog,
#   cmake/ChangelogDate.cmake), or SOURCE_DATE_EPOCH if the environment has
#   it;
# - the entries sorted by name, owned by root (0/0);
# - modes 0755 for directories and programs, 0644 for the other files;
# - gzip with no name or time in its header, zip with no extra fields.
# Then SHA256SUMS beside the packages lists every package there.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
  set(epoch ${SUITE_SOURCE_DATE_EPOCH})
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "no source date to give the packages (SOURCE_DATE_EPOCH '${epoch}')")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${rc} ${err}")
  endif()
endfunction()

# normalise(<dir>): modes and times of everything under <dir>, <dir> too.
function(normalise dir)
  run(chmod -R u+rwX,go+rX,go-w ${dir})
  run(find ${dir} -type f ! -perm -u+x -exec chmod 0644 {} +)
  run(find ${dir} ( -type d -o -perm -u+x ) -exec chmod 0755 {} +)
  run(find ${dir} -exec touch -h -d @${epoch} {} +)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  set(tmp ${package}.repack)
  file(REMOVE_RECURSE ${tmp})
  file(MAKE_DIRECTORY ${tmp}/root)
  if(name MATCHES "\\.deb$")
    # dpkg-deb sorts the entries and, with SOURCE_DATE_EPOCH, dates the ar
    # members; the control part (DEBIAN/) comes back as it was.
    run(dpkg-deb -R ${package} ${tmp}/root)
    normalise(${tmp}/root)
    run(${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
        dpkg-deb --root-owner-group -Zgzip -z9 --build ${tmp}/root ${tmp}/out)
  elseif(name MATCHES "\\.tar\\.gz$")
    run(tar -xzf ${package} -C ${tmp}/root)
    normalise(${tmp}/root)
    run(sh -c "cd \"$0\" && tar --sort=name --mtime=@${epoch} --owner=0 --group=0 --numeric-owner --format=gnu -cf - * | gzip -9 -n >\"$1\""
        ${tmp}/root ${tmp}/out)
  elseif(name MATCHES "\\.zip$")
    find_program(ZIP zip)
    if(NOT ZIP)
      message(FATAL_ERROR "zip is not installed (Debian: apt-get install zip): it packs ${name} again with fixed times")
    endif()
    run(${CMAKE_COMMAND} -E chdir ${tmp}/root ${CMAKE_COMMAND} -E tar xf ${package})
    normalise(${tmp}/root)
    # A zip holds local times: those of UTC, so that the time zone of the
    # build does not show; -X leaves out the owners and the extra times.
    run(sh -c "cd \"$0\" && find . -mindepth 1 | sed 's|^\\./||' | LC_ALL=C sort | TZ=UTC \"$1\" -X -9 -q -D \"$2\" -@"
        ${tmp}/root ${ZIP} ${tmp}/out.zip)
    file(RENAME ${tmp}/out.zip ${tmp}/out)
  else()
    file(REMOVE_RECURSE ${tmp})
    continue()
  endif()
  file(RENAME ${tmp}/out ${package})
  file(REMOVE_RECURSE ${tmp})
endforeach()

# SHA256SUMS: one line "<sha256>  <file>" for each package in the folder
# the packages go to, for "sha256sum -c SHA256SUMS" there. CPack copies
# them there after this script, and runs one generator after the other:
# each adds its packages to the lines of those already there.
set(dir ${CPACK_PACKAGE_DIRECTORY})
set(lines)
if(EXISTS ${dir}/SHA256SUMS)
  file(STRINGS ${dir}/SHA256SUMS old)
  foreach(line IN LISTS old)
    if(line MATCHES "^[0-9a-f]+  (.+)$" AND EXISTS ${dir}/${CMAKE_MATCH_1})
      list(APPEND lines "${line}")
    endif()
  endforeach()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  list(FILTER lines EXCLUDE REGEX "^[0-9a-f]+  ${name}$")
  file(SHA256 ${package} sum)
  list(APPEND lines "${sum}  ${name}")
endforeach()
list(SORT lines COMPARE STRING)
list(JOIN lines "\n" sums)
file(WRITE ${dir}/SHA256SUMS "${sums}\n")
