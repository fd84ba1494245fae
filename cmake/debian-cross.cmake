# SPDX-License-Identifier: MIT
# Cross-compiles for another Debian architecture with Debian's cross compiler
# for the GNU triplet in WERTSIEB_TRIPLET (packages g++-TRIPLET, for example
# g++-aarch64-linux-gnu); the programs built for tests run under QEMU's
# user-mode emulator for that processor (package qemu-user), with the cross
# compiler's libraries.
if(NOT WERTSIEB_TRIPLET)
  message(FATAL_ERROR "WERTSIEB_TRIPLET names the GNU triplet, such as aarch64-linux-gnu")
endif()
# The try_compile projects read this file too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WERTSIEB_TRIPLET WERTSIEB_STATISCH)

# Processor, QEMU's emulator, Debian's name and the machine's name as
# `uname -m` prints it, by the triplet: most take the triplet's first word
# for all; these differ.
string(REGEX MATCH "^[^-]+" prozessor ${WERTSIEB_TRIPLET})
set(qemu_i686 i386)
set(qemu_powerpc64le ppc64le)
set(debian_x86_64 amd64)
set(debian_aarch64 arm64)
set(debian_i686 i386)
set(debian_powerpc64le ppc64el)
set(debian_arm-linux-gnueabihf armhf)
set(debian_arm-linux-gnueabi armel)
set(uname_arm-linux-gnueabihf armv7l)
foreach(name qemu debian uname)
  set(${name} ${prozessor})
  if(DEFINED ${name}_${WERTSIEB_TRIPLET})
    set(${name} ${${name}_${WERTSIEB_TRIPLET}})
  elseif(DEFINED ${name}_${prozessor})
    set(${name} ${${name}_${prozessor}})
  endif()
endforeach()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${prozessor})
set(CMAKE_C_COMPILER ${WERTSIEB_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${WERTSIEB_TRIPLET}-g++)
set(WERTSIEB_DEBIAN_ARCHITEKTUR ${debian})
set(WERTSIEB_UNAME_M ${uname})

set(CMAKE_FIND_ROOT_PATH /usr/${WERTSIEB_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A program for this machine's own processor runs as it is. A static
# program needs no library folder under the emulator; a dynamic one takes
# the cross compiler's.
if(NOT prozessor STREQUAL CMAKE_HOST_SYSTEM_PROCESSOR)
  find_program(WERTSIEB_QEMU qemu-${qemu})
endif()
if(WERTSIEB_QEMU AND WERTSIEB_STATISCH)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WERTSIEB_QEMU})
elseif(WERTSIEB_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WERTSIEB_QEMU} -L /usr/${WERTSIEB_TRIPLET})
endif()
