#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The RPM from the source release, as Fedora, openSUSE and RHEL build it:
# rpmbuild -ta builds from source with CMake and runs the tests in %check;
# the package holds the program, the manual page, the examples and the
# licence in their places; rpmlint reports no error but those only a
# distribution's build removes (no signature, no packager); and a second
# build in the same place gives the same bytes. rpmbuild runs with --nodeps:
# Debian's rpm database knows none of the build requirements, which are
# installed as Debian packages.
#
#   rpm_test.sh RELEASE_TARBALL WORK_DIR
set -euo pipefail
tarball=$1
arbeit=$2

fehler() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$arbeit"
mkdir -p "$arbeit"
# Builds into WORK_DIR/rpmbuild; the first build runs %check.
baue() {
  rm -rf "$arbeit/rpmbuild"
  (umask 022 && rpmbuild --nodeps --define "_topdir $arbeit/rpmbuild" "$@" -ta "$tarball") > "$arbeit/bau.log" 2>&1 ||
    { tail -n 60 "$arbeit/bau.log"; fehler "rpmbuild $* failed (whole log: $arbeit/bau.log)"; }
}
baue
grep -q "tests passed" "$arbeit/bau.log" || fehler "%check ran no tests"
echo "rpmbuild -ta: built, $(grep -o '[0-9]*% tests passed.*' "$arbeit/bau.log")"
rpm_datei=$(find "$arbeit/rpmbuild/RPMS" -name 'wertsieb-*.rpm')
srpm=$(find "$arbeit/rpmbuild/SRPMS" -name 'wertsieb-*.src.rpm')
[ -n "$rpm_datei" ] && [ -n "$srpm" ] || fehler "no RPM or source RPM"

inhalt=$(rpm -qlp "$rpm_datei")
for muss in /usr/bin/wertsieb /usr/share/man/man1/wertsieb.1.gz /usr/share/doc/wertsieb/examples/bericht_zu_csv.awk \
  /usr/share/doc/wertsieb/examples/bericht.gp; do
  grep -qx "$muss" <<< "$inhalt" || fehler "the RPM lacks $muss"
done
grep -Eq '^/usr/share/licenses/wertsieb[^/]*/LICENSE$' <<< "$inhalt" || fehler "the RPM lacks its licence"
[ "$(rpm -qp --qf '%{LICENSE}' "$rpm_datei")" = MIT ] || fehler "License"
rpm2cpio "$rpm_datei" | (mkdir -p "$arbeit/entpackt" && cd "$arbeit/entpackt" && cpio -idm --quiet)
(cd "$arbeit" && ./entpackt/usr/bin/wertsieb werte.sample bericht.txt > /dev/null) || fehler "the program in the RPM"
printf 'Zeit : 15:25:31 Durchfluss :4.718 Differenz : 4.718\nZeit : 15:46:16 Durchfluss :4.732 Differenz : 0.0139999\nZeit : 15:48:58 Durchfluss :5.04 Differenz : 0.308\n' |
  cmp - "$arbeit/bericht.txt" || fehler "the program in the RPM: not the worked example"

# What only a distribution adds: a signature, a packager.
befunde=$(rpmlint "$rpm_datei" "$srpm" 2>&1 || true)
echo "$befunde" | grep -E ': [EW]: ' || true
fehler_zeilen=$(grep -E ': E: ' <<< "$befunde" | grep -Ev ': E: (no-signature|no-packager-tag)$' || true)
[ -z "$fehler_zeilen" ] || fehler "rpmlint: $fehler_zeilen"
echo "rpmlint: no error but no-signature and no-packager-tag"

mkdir "$arbeit/erste"
cp "$rpm_datei" "$srpm" "$arbeit/erste/"
baue --nocheck
for paket in "$rpm_datei" "$srpm"; do
  cmp "$arbeit/erste/$(basename "$paket")" "$paket" || fehler "$(basename "$paket") differs in the second build"
  echo "$(basename "$paket"): the same bytes twice"
done
