# SPDX-License-Identifier: MIT
# Run by cpack after it has packed the Windows ZIP: packs the same folder
# again with zip, so that the bytes depend on nothing of the build machine.
# cpack adds the files in the order the file system lists them; here the
# names are sorted, every time stamp is SOURCE_DATE_EPOCH (in UTC, as a ZIP
# keeps local times), and zip stores no extra attributes (owner, access
# times). The modes are the install's.
foreach(paket IN LISTS CPACK_PACKAGE_FILES)
  if(NOT paket MATCHES "\\.zip$")
    continue()
  endif()
  get_filename_component(ort ${paket} DIRECTORY)
  get_filename_component(ordner ${paket} NAME)
  string(REGEX REPLACE "\\.zip$" "" ordner ${ordner})
  if(NOT IS_DIRECTORY ${ort}/${ordner})
    message(FATAL_ERROR "no folder ${ort}/${ordner} to pack")
  endif()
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
endforeach()
