# SPDX-License-Identifier: MIT
# The source release NAME.tar.gz in ZIEL, and its SHA-256 sum beside it:
# every file that git tracks in QUELLEN (in a tree unpacked from a release,
# which has no .git: every file but the build folders), under the top folder
# NAME. debian/ is left out: Debian adds it to the release as a tarball of
# its own in its source package, as it wants of upstream releases. The bytes depend on nothing of the machine: the names are sorted, the
# owner is root, every time stamp is ZEITSTEMPEL, the modes are 0644, or
# 0755 for a file that its owner may run, and folders 0755, whatever the
# umask of the checkout, and gzip writes no name or time.
#
#   cmake -DQUELLEN=... -DZIEL=... -DNAME=... -DZEITSTEMPEL=... -P quellpaket.cmake
cmake_policy(VERSION 3.25)
foreach(wert QUELLEN ZIEL NAME ZEITSTEMPEL)
  if(NOT DEFINED ${wert})
    message(FATAL_ERROR "quellpaket.cmake needs -D${wert}=...")
  endif()
endforeach()

# The environment's SOURCE_DATE_EPOCH wins, also when it is set for the
# build only.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ZEITSTEMPEL $ENV{SOURCE_DATE_EPOCH})
endif()

execute_process(COMMAND git -C ${QUELLEN} rev-parse --show-toplevel OUTPUT_VARIABLE wurzel
  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE ohne_git ERROR_QUIET)
if(NOT ohne_git AND wurzel STREQUAL QUELLEN)
  execute_process(COMMAND git -C ${QUELLEN} -c core.quotepath=off ls-files OUTPUT_VARIABLE liste
    COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" dateien "${liste}")
else()
  file(GLOB_RECURSE dateien RELATIVE ${QUELLEN} ${QUELLEN}/*)
  list(FILTER dateien EXCLUDE REGEX "^(build[^/]*|\\.git)/")
endif()
list(FILTER dateien EXCLUDE REGEX "^(debian/.*)?$")

set(lager ${ZIEL}/quellpaket)
file(REMOVE_RECURSE ${lager})
foreach(datei IN LISTS dateien)
  if(NOT EXISTS ${QUELLEN}/${datei})
    continue()
  endif()
  get_filename_component(ordner ${lager}/${NAME}/${datei} DIRECTORY)
  file(MAKE_DIRECTORY ${ordner})
  file(COPY_FILE ${QUELLEN}/${datei} ${lager}/${NAME}/${datei})
  execute_process(COMMAND test -x ${QUELLEN}/${datei} RESULT_VARIABLE nicht_ausfuehrbar)
  if(nicht_ausfuehrbar)
    file(CHMOD ${lager}/${NAME}/${datei} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  else()
    file(CHMOD ${lager}/${NAME}/${datei} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
      GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
file(GLOB_RECURSE ordner LIST_DIRECTORIES true ${lager}/*)
foreach(eintrag IN LISTS ordner)
  if(IS_DIRECTORY ${eintrag})
    file(CHMOD ${eintrag} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
      WORLD_EXECUTE)
  endif()
endforeach()

execute_process(
  COMMAND tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime=@${ZEITSTEMPEL} -C ${lager}
    -cf - ${NAME}
  COMMAND gzip -9n
  OUTPUT_FILE ${ZIEL}/${NAME}.tar.gz
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND sha256sum ${NAME}.tar.gz WORKING_DIRECTORY ${ZIEL} OUTPUT_FILE ${ZIEL}/${NAME}.tar.gz.sha256
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${lager})
message(STATUS "Source release: ${ZIEL}/${NAME}.tar.gz")
