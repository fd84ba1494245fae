#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian source package built as a distribution's build daemon builds
# it: in a fresh build root of a Debian release (mmdebstrap's buildd
# variant) with nothing but the package's Build-Depends, as an ordinary
# user. First with the nocheck profile, whose build-dependencies leave out
# every test tool, then with the tests. Such a root has no private mount
# namespace, so the build may skip what the tests' own run (OWN_CTEST_LOG,
# ctest's output there) ran only where those rows are concerned; any other
# test skipped there means a tool missing from the Build-Depends.
# Needs root (the chroot) and mmdebstrap; without them it is skipped (77).
#
#   bauwurzel_test.sh SOURCE_DIR RELEASE_TARBALL OWN_CTEST_LOG WORK_DIR [SUITE]   (SUITE: trixie, the default)
set -euo pipefail
quellen=$(realpath "$1")
tarball=$(realpath "$2")
eigener_lauf=$(realpath "$3")
arbeit=$(realpath -m "$4")
suite=${5:-trixie}

. "$(dirname "$0")/debian_wurzel.sh"
in_eigenem_namensraum "$@"
fehler() { echo "FAIL: $*" >&2; exit 1; }
# The names of the tests that the ctest output in $1 reports Skipped, one a
# line, without the parameter that older CMake versions add to the name.
uebersprungen() {
  sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$1" | sed 's/  # GetParam() = .*//' | sort -u
}

grep -q '(Skipped)$\|tests passed' "$eigener_lauf" || fehler "$eigener_lauf is no ctest output"
rm -rf "$arbeit"
mkdir -p "$arbeit/paket"
wurzel=$arbeit/wurzel
benutzer=bau

# The source package, as Debian makes it: the release as the orig tarball.
version=$(dpkg-parsechangelog -l "$quellen/debian/changelog" -S Version)
upstream=${version%-*}
cp "$tarball" "$arbeit/paket/wertsieb_$upstream.orig.tar.gz"
tar -C "$arbeit/paket" -xzf "$arbeit/paket/wertsieb_$upstream.orig.tar.gz"
cp -R "$quellen/debian" "$arbeit/paket/wertsieb-$upstream/"
(cd "$arbeit/paket" && dpkg-source -b "wertsieb-$upstream") > "$arbeit/dpkg-source.log" 2>&1 ||
  { cat "$arbeit/dpkg-source.log"; fehler "dpkg-source"; }
dsc=wertsieb_$version.dsc

frische_wurzel buildd "$suite" "$wurzel" "$arbeit" || fehler "no fresh Debian $suite build root"
chroot "$wurzel" useradd --create-home --shell /bin/bash "$benutzer"

# Installs the build-dependencies for the profiles given (none: all of them).
abhaengigkeiten() {
  chroot "$wurzel" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y --no-install-recommends "$@" \
    "/home/$benutzer/$dsc" >> "$arbeit/apt.log" 2>&1 || { tail -n 30 "$arbeit/apt.log"; fehler "apt-get build-dep $*"; }
}
# Unpacks the source package anew as the user and builds its binary package.
baue() {
  local ordner=$1
  shift
  chroot --userspec="$benutzer:$benutzer" "$wurzel" env -i HOME="/home/$benutzer" PATH=/usr/bin:/bin "$@" \
    bash -ec "cd /home/$benutzer && rm -rf $ordner && dpkg-source -x $dsc $ordner > /dev/null && cd $ordner && dpkg-buildpackage -us -uc -b"
}

cp "$arbeit/paket/$dsc" "$arbeit"/paket/wertsieb_"$upstream".orig.tar.gz "$arbeit"/paket/wertsieb_"$version".debian.tar.* \
  "$wurzel/home/$benutzer/"
chroot "$wurzel" chown -R "$benutzer:$benutzer" "/home/$benutzer"
chroot "$wurzel" apt-get update > "$arbeit/apt.log" 2>&1 || { cat "$arbeit/apt.log"; fehler "apt-get update"; }

# nocheck: its build-dependencies alone, none of the test tools.
abhaengigkeiten -P nocheck
testwerkzeuge=$(sed -n 's/^[[:space:]]*\(Build-Depends:\)\?[[:space:]]*\([a-z0-9.+-]*\) <!nocheck>,\?$/\2/p' "$quellen/debian/control")
[ -n "$testwerkzeuge" ] || fehler "debian/control names no build-dependency for the tests"
# A test tool may be there only as part of the root or as what another
# package there depends on (debhelper needs man-db, man-db groff-base).
for paket in $testwerkzeuge; do
  chroot "$wurzel" dpkg-query -W -f='${Status}\n' "$paket" 2>/dev/null | grep -q 'install ok installed' || continue
  chroot "$wurzel" dpkg-query -W -f='${Priority} ${Essential}\n' "$paket" | grep -q '^required\|yes$' && continue
  [ -n "$(chroot "$wurzel" apt-cache rdepends --installed --no-recommends --no-suggests --no-enhances "$paket" |
    tail -n +3)" ] || fehler "the nocheck build-dependencies brought $paket, which nothing else needs"
done
baue nocheck DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck > "$arbeit/nocheck.log" 2>&1 ||
  { tail -n 60 "$arbeit/nocheck.log"; fehler "the nocheck build failed (whole log: $arbeit/nocheck.log)"; }
! grep -q 'tests passed' "$arbeit/nocheck.log" || fehler "the nocheck build ran tests"
echo "$suite build root, nocheck: built with the nocheck profile's build-dependencies alone, no test run"

# With the tests: every build-dependency.
abhaengigkeiten
baue mit-tests > "$arbeit/bau.log" 2>&1 ||
  { tail -n 80 "$arbeit/bau.log"; fehler "the build with tests failed (whole log: $arbeit/bau.log)"; }
grep -q '^100% tests passed, 0 tests failed out of [1-9]' "$arbeit/bau.log" || fehler "the build did not pass every test"
grep '^100% tests passed' "$arbeit/bau.log"

uebersprungen "$arbeit/bau.log" > "$arbeit/hier-uebersprungen.txt"
uebersprungen "$eigener_lauf" > "$arbeit/dort-uebersprungen.txt"
echo "skipped: $(wc -l < "$arbeit/hier-uebersprungen.txt") in the build root, $(wc -l < "$arbeit/dort-uebersprungen.txt") in the tests' own run"
nur_hier=$(comm -23 "$arbeit/hier-uebersprungen.txt" "$arbeit/dort-uebersprungen.txt" | sed 's/^/ - /;s/$/ /' |
  grep -v -E -f <(grep -v '^#' "$quellen/tests/ohne_namensraum.muster") || true)
[ -z "$nur_hier" ] || fehler "skipped in the build root only, a tool missing from the Build-Depends?$(printf '\n%s' "$nur_hier")"
comm -23 "$arbeit/hier-uebersprungen.txt" "$arbeit/dort-uebersprungen.txt" | sed 's/^/skipped in the build root only (no mount namespace): /'
echo "$suite build root: the source package built with its Build-Depends alone and skipped no test that can run there"
