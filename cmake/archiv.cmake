# SPDX-License-Identifier: MIT
# Run by cpack after it has packed a tarball or a ZIP: packs the same folder
# again so that the bytes depend on nothing of the build machine. cpack adds
# the files in the order the file system lists them; here the names are
# sorted, every time stamp is SOURCE_DATE_EPOCH, and no owner, name or time
# of the build goes in: a tarball's owner is root and gzip writes no name or
# time; a ZIP keeps local times, so zip runs in UTC, and stores no extra
# attributes. The modes are the install's, the folders' those that
# ordner.cmake gave them.
foreach(paket IN LISTS CPACK_PACKAGE_FILES)
  if(NOT paket MATCHES "\\.(tar\\.gz|zip)$")
    continue()
  endif()
  set(endung ${CMAKE_MATCH_1})
  get_filename_component(ort ${paket} DIRECTORY)
  get_filename_component(ordner ${paket} NAME)
  string(REGEX REPLACE "\\.${endung}$" "" ordner ${ordner})
  if(NOT IS_DIRECTORY ${ort}/${ordner})
    message(FATAL_ERROR "no folder ${ort}/${ordner} to pack")
  endif()
  if(endung STREQUAL "tar.gz")
    execute_process(
      COMMAND tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner "--mtime=@$ENV{SOURCE_DATE_EPOCH}"
        -C ${ort} -cf - ${ordner}
      COMMAND gzip -9n
      OUTPUT_FILE ${paket}
      COMMAND_ERROR_IS_FATAL ANY)
  else()
    file(GLOB_RECURSE dateien RELATIVE ${ort} ${ort}/${ordner}/*)
    list(SORT dateien)
    list(JOIN dateien "\n" liste)
    file(WRITE ${ort}/zip-liste "${liste}\n")
    foreach(datei IN LISTS dateien)
      execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${ort}/${datei} COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    file(REMOVE ${paket})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -D -9 -q ${paket} -@
      INPUT_FILE ${ort}/zip-liste WORKING_DIRECTORY ${ort} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${ort}/zip-liste)
  endif()
endforeach()
