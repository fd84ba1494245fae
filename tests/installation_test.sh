#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cmake --install lays out what every system wants: the binary, the
# compressed man page, the examples and the licence, and nothing of Debian's;
# cpack -G DEB builds a package with them and with Debian's copyright and
# changelog in place of the licence, for
# the build's Debian architecture and depending on that architecture's
# libraries; each binary, run on its demo file (through EMULATOR, for another
# architecture), prints the worked example.
#
#   installation_test.sh BUILD_DIR CMAKE CPACK ARCHITECTURE [EMULATOR...]
set -euo pipefail
build=$1
cmake=$2
cpack=$3
architektur=$4
shift 4
emulator=("$@")
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT

. "$(dirname "$0")/texte.sh"

"$cmake" --install "$build" --prefix "$arbeit/prefix" > /dev/null
[ -x "$arbeit/prefix/bin/wertsieb" ] || fehler "no bin/wertsieb"
quellen=$(dirname "$0")/..
zcat "$arbeit/prefix/share/man/man1/wertsieb.1.gz" | cmp -s - "$quellen/man/wertsieb.1" || fehler "man page differs"
# man shows the Linux variant: no section WINDOWS, no name of Windows's.
if command -v groff > /dev/null; then
  ! zcat "$arbeit/prefix/share/man/man1/wertsieb.1.gz" | groff -man -Tutf8 -P-cbou 2> /dev/null |
    grep -E '^WINDOWS|wertsieb\.exe|\bNUL\b' || fehler "the installed page is not the Linux variant"
fi
cmp -s "$arbeit/prefix/share/doc/wertsieb/LICENSE" "$quellen/LICENSE" || fehler "licence differs"
for skript in bericht_zu_csv.awk bericht.gp; do
  cmp -s "$arbeit/prefix/share/doc/wertsieb/examples/$skript" "$quellen/examples/$skript" || fehler "example $skript"
done
# Debian's own files belong in the Debian package only.
for debian in share/lintian share/doc/wertsieb/copyright share/doc/wertsieb/changelog.gz; do
  [ ! -e "$arbeit/prefix/$debian" ] || fehler "a prefix install has $debian"
done
pruefe_demo "$arbeit" "$arbeit/prefix/bin/wertsieb" "${emulator[@]}"

# Under any umask, the package's folders are rwxr-xr-x.
(umask 077 && cd "$build" && "$cpack" -G DEB -B "$arbeit/paket" > /dev/null)
paket="$arbeit/paket/wertsieb_$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")_$architektur.deb"
[ -f "$paket" ] || fehler "no package $paket"
(cd "$arbeit/paket" && sha256sum --quiet -c "$(basename "$paket").sha256") || fehler "no right SHA-256 sum beside the package"
ordner=$(dpkg-deb -c "$paket" | grep '^d' || true)
if grep -v '^drwxr-xr-x root/root ' <<< "$ordner"; then
  fehler "the folders above are not rwxr-xr-x, owned by root"
fi
[ "$(dpkg-deb -f "$paket" Architecture)" = "$architektur" ] || fehler "architecture $(dpkg-deb -f "$paket" Architecture)"
# The architecture's own libraries (multiarch), never a cross compiler's.
abhaengig=$(dpkg-deb -f "$paket" Depends)
grep -Eq '(^|, )libc6 \(>= ' <<< "$abhaengig" || fehler "Depends: $abhaengig"
! grep -q -- '-cross' <<< "$abhaengig" || fehler "Depends on a cross package: $abhaengig"
[ "$(dpkg-deb -f "$paket" Package)" = wertsieb ] || fehler "package name"
[ "$(dpkg-deb -f "$paket" Section)" = utils ] || fehler "section"
# Read whole first: grep -q leaving early would break the pipe under pipefail.
beschreibung=$(dpkg-deb -f "$paket" Description)
grep -q "flow meter" <<< "$beschreibung" || fehler "description"
inhalt=$(dpkg-deb -c "$paket")
grep -q ' ./usr/bin/wertsieb$' <<< "$inhalt" || fehler "package lacks /usr/bin/wertsieb"
for datei in share/man/man1/wertsieb.1.gz share/doc/wertsieb/copyright share/doc/wertsieb/changelog.gz \
  share/doc/wertsieb/examples/bericht_zu_csv.awk share/doc/wertsieb/examples/bericht.gp share/lintian/overrides/wertsieb; do
  grep -q " ./usr/$datei\$" <<< "$inhalt" || fehler "package lacks /usr/$datei"
done
! grep -q ' ./usr/share/doc/wertsieb/LICENSE$' <<< "$inhalt" || fehler "package has LICENSE beside its copyright"
dpkg-deb -x "$paket" "$arbeit/entpackt"
# The copyright written from LICENSE is Debian's own (where debian/ is there:
# the source release leaves it out).
if [ -f "$quellen/debian/copyright" ]; then
  cmp -s "$arbeit/entpackt/usr/share/doc/wertsieb/copyright" "$quellen/debian/copyright" ||
    fehler "the package's copyright differs from debian/copyright"
fi
pruefe_demo "$arbeit" "$arbeit/entpackt/usr/bin/wertsieb" "${emulator[@]}"
echo "install and package: ok"
