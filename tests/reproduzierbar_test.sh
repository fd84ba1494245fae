#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two builds of the same sources give the same package bytes: the sources
# are copied twice, and each copy is configured, built and packaged through
# the preset, with nothing set by hand, the second a second later, in
# another folder, on a tmpfs (/dev/shm) where there is one, and under umask
# 077, so that neither the time, the build path, the file system's order of
# names and folder sizes, nor the umask can show in a package. The
# environment's compiler flags (a distribution's -g -O2, as dpkg-buildflags
# exports them) reach both builds alike.
#
#   reproduzierbar_test.sh SOURCE_DIR PRESET
set -euo pipefail
quellen=$1
preset=$2
. "$(dirname "$0")/texte.sh"
zwei_orte

unset SOURCE_DATE_EPOCH
for kopie in "$arbeit/erste:022" "$zweites/zweite:077"; do
  ort=${kopie%:*}
  (
    umask "${kopie##*:}"
    mkdir "$ort"
    tar -C "$quellen" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$ort" -xf -
    cd "$ort"
    cmake --preset "$preset" -DWERTSIEB_TESTS=OFF > /dev/null
    cmake --build --preset "$preset" > /dev/null
    cpack --preset "$preset" > /dev/null
  ) || fehler "the build in $ort failed"
  # A second later, so that any time of the build would show.
  sleep 1
done

pakete=$(cd "$arbeit/erste/build-$preset" && ls ./*.deb ./*.zip ./*.tar.gz ./*.sha256 2>/dev/null || true)
[ -n "$pakete" ] || fehler "no package in build-$preset"
for paket in $pakete; do
  cmp "$arbeit/erste/build-$preset/$paket" "$zweites/zweite/build-$preset/$paket" || fehler "$paket differs"
  echo "$paket: the same bytes twice"
done
