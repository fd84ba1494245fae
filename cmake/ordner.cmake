# SPDX-License-Identifier: MIT
# Run by cpack once it has installed the files into its staging folder and
# before it packs them: cpack makes some folders itself, under the umask of
# the build, so every folder is made rwxr-xr-x here. A package built under
# umask 077 would otherwise carry folders that only root may enter.
file(GLOB_RECURSE ordner LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(eintrag IN LISTS ordner CPACK_TEMPORARY_DIRECTORY)
  if(IS_DIRECTORY ${eintrag} AND NOT IS_SYMLINK ${eintrag})
    file(CHMOD ${eintrag} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
      WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
