#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian source package, made the way Debian makes it: the source
# release as wertsieb_VERSION.orig.tar.gz and debian/ beside it.
# dpkg-buildpackage builds source and binary (with the tests), lintian
# --pedantic finds no error and no warning but initial-upload-closes-no-bugs
# (there is no bug to close), the autopkgtest passes on the installed
# package (autopkgtest -- null, as root only: it installs the package on this
# machine and removes it again), and DEB_BUILD_OPTIONS=nocheck builds no
# test at all.
#
#   debian_test.sh SOURCE_DIR RELEASE_TARBALL WORK_DIR
set -euo pipefail
quellen=$1
tarball=$2
arbeit=$3

fehler() { echo "FAIL: $*" >&2; exit 1; }

version=$(dpkg-parsechangelog -l "$quellen/debian/changelog" -S Version)
upstream=${version%-*}
rm -rf "$arbeit"
mkdir -p "$arbeit/nocheck"
# Unpacks the release with debian/ into the folder; prints the source tree.
entpacke() {
  cp "$tarball" "$1/wertsieb_$upstream.orig.tar.gz"
  tar -C "$1" -xzf "$1/wertsieb_$upstream.orig.tar.gz"
  cp -R "$quellen/debian" "$1/wertsieb-$upstream/"
  echo "$1/wertsieb-$upstream"
}

baum=$(entpacke "$arbeit")
(cd "$baum" && dpkg-buildpackage -us -uc) > "$arbeit/bau.log" 2>&1 ||
  { tail -n 60 "$arbeit/bau.log"; fehler "dpkg-buildpackage failed (whole log: $arbeit/bau.log)"; }
grep -q "tests passed" "$arbeit/bau.log" || fehler "the build ran no tests"
echo "dpkg-buildpackage: source and binary built, $(grep -o '[0-9]*% tests passed.*' "$arbeit/bau.log")"

aenderungen=$arbeit/wertsieb_${version}_$(dpkg --print-architecture).changes
lintian --pedantic -I --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs --tag-display-limit 0 \
  "$aenderungen" || fehler "lintian"
echo "lintian --pedantic: no error, no warning"

if [ "$(id -u)" = 0 ]; then
  autopkgtest "$aenderungen" -- null > "$arbeit/autopkgtest.log" 2>&1 ||
    { cat "$arbeit/autopkgtest.log"; dpkg -r wertsieb > /dev/null 2>&1 || true; fehler "autopkgtest"; }
  dpkg -r wertsieb > /dev/null
  grep -E '^programm +PASS' "$arbeit/autopkgtest.log" || fehler "autopkgtest ran no test"
else
  echo "autopkgtest -- null installs the package: skipped, not root"
fi

baum=$(entpacke "$arbeit/nocheck")
(cd "$baum" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b) > "$arbeit/nocheck/bau.log" 2>&1 ||
  { tail -n 60 "$arbeit/nocheck/bau.log"; fehler "dpkg-buildpackage with nocheck failed"; }
tests=$(find "$baum" -name '*_test' -type f -o -name 'libgtest*' -type f)
[ -z "$tests" ] || fehler "nocheck built tests: $tests"
echo "nocheck: no test built"
