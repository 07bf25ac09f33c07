# The changelog's date as seconds since the epoch, checked against GNU
# date: each moment below, written in each zone as date -R writes it, must
# read back as the seconds date gives for it; the texts below that are no
# real date must read as none; and the changelog's own top entry must read
# as date reads its trailer.
#   cmake -DSOURCE=<source dir> -P changelog-date.cmake
include(${SOURCE}/cmake/ChangelogDate.cmake)
set(failed 0)

function(date out)
  execute_process(COMMAND env LC_ALL=C ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${rc}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Moments around leap days, centuries and the ends of months and years.
set(moments
  "1970-01-01 00:00:00Z" "1972-02-29 12:00:00Z" "1999-12-31 23:59:59Z" "2000-02-29 00:00:00Z"
  "2000-03-01 00:00:00Z" "2024-02-28 23:30:00Z" "2026-12-20 11:00:00Z" "2038-01-19 03:14:08Z"
  "2100-02-28 18:00:00Z" "2100-03-01 06:00:00Z" "2400-02-29 23:59:59Z")
# POSIX zones (no tz database needed): UTC, +1400, +0530, -0330, -1200.
set(zones UTC0 "XXX-14" "XXX-5:30" "XXX+3:30" "XXX+12")
foreach(moment IN LISTS moments)
  date(want date -u -d "${moment}" +%s)
  foreach(zone IN LISTS zones)
    date(text env TZ=${zone} date -d @${want} -R)
    suite_rfc2822_epoch(" -- A <a@b>  ${text}" got)
    if(NOT got STREQUAL want)
      message(SEND_ERROR "'${text}' read as '${got}', date says ${want}")
      math(EXPR failed "${failed} + 1")
    endif()
  endforeach()
endforeach()

set(not_dates
  "Sat, 30 Feb 2000 00:00:00 +0000"   # no 30 February
  "Thu, 29 Feb 1900 00:00:00 +0000"   # 1900 is no leap year
  "Mon, 20 Dec 2026 11:00:00 +0000"   # 20 December 2026 is a Sunday
  "Sun, 20 Dec 2026 24:00:00 +0000"
  "Sun, 20 Dec 2026 11:60:00 +0000"
  "Sun, 20 Dec 2026 11:00 +0000"
  "Sun, 20 Dec 26 11:00:00 +0000"
  "Sun, 20 Dez 2026 11:00:00 +0000"
  "Sun, 20 Dec 2026 11:00:00 UTC"
  "Sun, 20 Dec 2026 11:00:00 +2400")
foreach(text IN LISTS not_dates)
  suite_rfc2822_epoch(" -- A <a@b>  ${text}" got)
  if(NOT got STREQUAL "")
    message(SEND_ERROR "'${text}' is no date, but read as ${got}")
    math(EXPR failed "${failed} + 1")
  endif()
endforeach()

file(STRINGS ${SOURCE}/packaging/changelog trailers REGEX "^ -- ")
list(GET trailers 0 trailer)
string(REGEX REPLACE "^.*>  " "" text "${trailer}")
date(want date -d "${text}" +%s)
suite_changelog_epoch(${SOURCE}/packaging/changelog got)
if(NOT got STREQUAL want)
  message(SEND_ERROR "packaging/changelog: read '${text}' as ${got}, date says ${want}")
  math(EXPR failed "${failed} + 1")
endif()

list(LENGTH moments m)
list(LENGTH zones z)
list(LENGTH not_dates n)
math(EXPR cases "${m} * ${z} + ${n} + 1")
if(failed GREATER 0)
  message(FATAL_ERROR "${failed} of ${cases} cases failed")
endif()
message(STATUS "${cases} cases: every date read as GNU date reads it")
