#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two builds of the same sources, in two directories and at two times, give
# the same package bytes: the sources are copied twice, and each copy is
# configured, built and packaged through the preset, with nothing set by hand.
#
#   reproduzierbar_test.sh SOURCE_DIR PRESET
set -euo pipefail
quellen=$1
preset=$2
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT

fehler() { echo "FAIL: $*" >&2; exit 1; }

unset SOURCE_DATE_EPOCH
for kopie in erste zweite; do
  mkdir "$arbeit/$kopie"
  tar -C "$quellen" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$arbeit/$kopie" -xf -
  (
    cd "$arbeit/$kopie"
    cmake --preset "$preset" -DWERTSIEB_TESTS=OFF > /dev/null
    cmake --build --preset "$preset" > /dev/null
    cpack --preset "$preset" > /dev/null
  ) || fehler "the $kopie build failed"
  # A second later, so that any time of the build would show.
  sleep 1
done

pakete=$(cd "$arbeit/erste/build-$preset" && ls ./*.deb ./*.zip 2>/dev/null || true)
[ -n "$pakete" ] || fehler "no package in build-$preset"
for paket in $pakete; do
  cmp "$arbeit/erste/build-$preset/$paket" "$arbeit/zweite/build-$preset/$paket" || fehler "$paket differs"
  echo "$paket: the same bytes twice"
done
