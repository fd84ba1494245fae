# SPDX-License-Identifier: MIT
# Run by cpack after it has packed the tarball: packs the same folder again
# so that the bytes depend on nothing of the build machine. The names are
# sorted (a file system lists a folder in an order of its own), the owner is
# root, every time stamp is SOURCE_DATE_EPOCH, and gzip writes no name or
# time. The modes are the install's, the folders' those that ordner.cmake
# gave them.
foreach(paket IN LISTS CPACK_PACKAGE_FILES)
  if(NOT paket MATCHES "\\.tar\\.gz$")
    continue()
  endif()
  get_filename_component(ort ${paket} DIRECTORY)
  get_filename_component(ordner ${paket} NAME)
  string(REGEX REPLACE "\\.tar\\.gz$" "" ordner ${ordner})
  if(NOT IS_DIRECTORY ${ort}/${ordner})
    message(FATAL_ERROR "no folder ${ort}/${ordner} to pack")
  endif()
  execute_process(
    COMMAND tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner "--mtime=@$ENV{SOURCE_DATE_EPOCH}"
      -C ${ort} -cf - ${ordner}
    COMMAND gzip -9n
    OUTPUT_FILE ${paket}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
