#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two builds of the same sources give the same package bytes: the sources
# are copied twice, and each copy is configured, built and packaged through
# the preset, with nothing set by hand, the second a second later, so that
# neither the time nor the folder can show in a package. With "tmpfs", for
# the static program's tarball, the second build is also on a tmpfs
# (/dev/shm) and under umask 077, so that neither the file system's order of
# names nor the umask can show either. (A .deb records the folders' sizes on
# the disk and its members' modes, so it is the same only on the same kind of
# file system under the same umask.)
#
#   reproduzierbar_test.sh SOURCE_DIR PRESET [tmpfs]
set -euo pipefail
quellen=$1
preset=$2
streng=${3:-}
arbeit=$(mktemp -d)
zweites=$arbeit
maske=022
if [ "$streng" = tmpfs ]; then
  maske=077
  if [ "$(stat -f -c %T /dev/shm 2> /dev/null)" = tmpfs ]; then
    zweites=$(mktemp -d -p /dev/shm)
  else
    echo "no tmpfs at /dev/shm: both builds on the disk"
  fi
fi
trap 'rm -rf "$arbeit" "$zweites"' EXIT

fehler() { echo "FAIL: $*" >&2; exit 1; }

unset SOURCE_DATE_EPOCH
for kopie in "$arbeit/erste:022" "$zweites/zweite:$maske"; do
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
