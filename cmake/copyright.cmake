# SPDX-License-Identifier: MIT
# Writes our Debian package's copyright file in Debian's machine-readable
# format from LICENSE, so that the licence text lives in one file: the title
# line is dropped, the copyright line goes into the header, and the licence's
# paragraphs are indented, an empty line becoming " .".
#
#   cmake -DLIZENZ=LICENSE -DZIEL=copyright -P copyright.cmake
cmake_policy(VERSION 3.25)
file(STRINGS ${LIZENZ} zeilen)
set(urheber "")
set(text "")
foreach(zeile IN LISTS zeilen)
  if(zeile MATCHES "^Copyright \\(c\\) (.*)$")
    set(urheber "${CMAKE_MATCH_1}")
  elseif(urheber STREQUAL "" OR (text STREQUAL "" AND zeile STREQUAL ""))
    continue()
  elseif(zeile STREQUAL "")
    string(APPEND text " .\n")
  else()
    string(APPEND text " ${zeile}\n")
  endif()
endforeach()
if(urheber STREQUAL "" OR text STREQUAL "")
  message(FATAL_ERROR "no copyright line or no licence text in ${LIZENZ}")
endif()
file(WRITE ${ZIEL}.neu "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: wertsieb

Files: *
Copyright: ${urheber}
License: Expat

License: Expat
${text}")
# Written only when it changed, so that nothing depending on it is rebuilt.
file(COPY_FILE ${ZIEL}.neu ${ZIEL} ONLY_IF_DIFFERENT)
file(REMOVE ${ZIEL}.neu)
