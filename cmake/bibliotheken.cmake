# SPDX-License-Identifier: MIT
# The static program holds parts of the GNU C Library (LGPL-2.1 or later) and
# of GCC's runtime and C++ library (GPL-3 with the GCC Runtime Library
# Exception): their notices and licence texts go into the tarball's folder
# licenses/, with a note on what is linked in and how to relink the program.

# The versions that the compiler links in.
file(WRITE ${PROJECT_BINARY_DIR}/glibc_version.cpp "#include <features.h>\n")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dM -E ${PROJECT_BINARY_DIR}/glibc_version.cpp
  OUTPUT_VARIABLE makros COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "#define __GLIBC__ ([0-9]+)" _ "${makros}")
set(glibc_version ${CMAKE_MATCH_1})
string(REGEX MATCH "#define __GLIBC_MINOR__ ([0-9]+)" _ "${makros}")
set(glibc_version ${glibc_version}.${CMAKE_MATCH_1})
set(gcc_version ${CMAKE_CXX_COMPILER_VERSION})
string(REGEX MATCH "^[0-9]+" gcc_major ${gcc_version})

# Debian's copyright files of the libraries, of the cross packages where the
# build is for another processor.
find_file(WERTSIEB_GLIBC_COPYRIGHT copyright NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  PATHS /usr/share/doc/libc6-dev-${WERTSIEB_DEBIAN_ARCHITEKTUR}-cross /usr/share/doc/libc6-dev /usr/share/doc/libc6)
find_file(WERTSIEB_GCC_COPYRIGHT copyright NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  PATHS /usr/share/doc/gcc-${gcc_major}-cross-base /usr/share/doc/gcc-${gcc_major}-base)
foreach(datei WERTSIEB_GLIBC_COPYRIGHT WERTSIEB_GCC_COPYRIGHT)
  if(NOT ${datei})
    message(FATAL_ERROR "the static program's tarball needs Debian's copyright files of libc6-dev and gcc-${gcc_major}-base "
      "(${datei}); are /usr/share/doc's files excluded from installation here?")
  endif()
endforeach()

configure_file(packaging/bibliotheken.txt.in LIBRARIES.txt @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/LIBRARIES.txt /usr/share/common-licenses/LGPL-2.1 /usr/share/common-licenses/GPL-3
  DESTINATION licenses)
install(FILES ${WERTSIEB_GLIBC_COPYRIGHT} DESTINATION licenses RENAME glibc-copyright)
install(FILES ${WERTSIEB_GCC_COPYRIGHT} DESTINATION licenses RENAME gcc-copyright)
