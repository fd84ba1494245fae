# SPDX-License-Identifier: MIT
# Lists the Linux architectures that CMakePresets.json cross-compiles, one a
# line: the preset, its GNU triplet, the Debian architecture and QEMU's
# emulator that the toolchain file maps it to, and what the preset makes:
# "paket" a Debian package, "statisch" a static program in a tarball, "-"
# neither.
#
#   cmake -P cmake/architekturen.cmake
file(READ ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json presets)
string(JSON anzahl LENGTH "${presets}" configurePresets)
math(EXPR letzter "${anzahl} - 1")
foreach(i RANGE ${letzter})
  string(JSON preset GET "${presets}" configurePresets ${i})
  string(JSON WERTSIEB_TRIPLET ERROR_VARIABLE ohne_triplet GET "${preset}" cacheVariables WERTSIEB_TRIPLET)
  if(ohne_triplet)
    continue()
  endif()
  string(JSON name GET "${preset}" name)
  string(JSON eltern ERROR_VARIABLE ohne_eltern GET "${preset}" inherits)
  set(paket -)
  if(eltern STREQUAL "debian-paket")
    set(paket paket)
  elseif(eltern STREQUAL "statisch")
    set(paket statisch)
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${name} ${WERTSIEB_TRIPLET} ${debian} qemu-${qemu} ${paket}")
endforeach()
