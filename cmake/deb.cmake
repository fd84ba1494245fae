# SPDX-License-Identifier: MIT
# Run by cpack after it has built a Debian package: packs the same files again
# with dpkg-deb, so that the bytes depend on nothing of the build machine.
# cpack's own archive takes its members' modes from the disk (the umask of the
# build) and counts the folders' sizes on the disk into Installed-Size (a
# folder is 4096 bytes on ext4, 40 on a tmpfs). Here Installed-Size is
# counted as dpkg-gencontrol counts it: each file's KiB, rounded up, and one
# for every folder; dpkg-deb gives every member owner root, the modes the
# install gave, and SOURCE_DATE_EPOCH as the latest time.
foreach(paket IN LISTS CPACK_PACKAGE_FILES)
  if(NOT paket MATCHES "\\.deb$")
    continue()
  endif()
  set(inhalt ${CPACK_TEMPORARY_DIRECTORY})
  if(NOT EXISTS ${inhalt}/control OR NOT EXISTS ${inhalt}/md5sums)
    message(FATAL_ERROR "no control and md5sums in ${inhalt}")
  endif()
  set(wurzel ${inhalt}.dpkg)
  file(REMOVE_RECURSE ${wurzel})
  file(MAKE_DIRECTORY ${wurzel}/DEBIAN)
  file(COPY ${inhalt}/usr DESTINATION ${wurzel} USE_SOURCE_PERMISSIONS)

  set(kib 0)
  file(GLOB_RECURSE eintraege LIST_DIRECTORIES true ${wurzel}/usr/*)
  foreach(eintrag IN LISTS eintraege wurzel)
    if(IS_DIRECTORY ${eintrag} OR IS_SYMLINK ${eintrag})
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE ${eintrag} groesse)
      math(EXPR kib "${kib} + (${groesse} + 1023) / 1024")
    endif()
  endforeach()
  file(READ ${inhalt}/control steuerung)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" steuerung "${steuerung}")
  file(WRITE ${wurzel}/DEBIAN/control "${steuerung}")
  file(COPY ${inhalt}/md5sums DESTINATION ${wurzel}/DEBIAN)
  foreach(eintrag ${wurzel} ${wurzel}/DEBIAN)
    file(CHMOD ${eintrag} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
      WORLD_READ WORLD_EXECUTE)
  endforeach()
  file(CHMOD ${wurzel}/DEBIAN/control ${wurzel}/DEBIAN/md5sums PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
    WORLD_READ)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${wurzel} ${paket}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${wurzel})
endforeach()
