#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cpack in a static build gives wertsieb-VERSION-linux-M.tar.gz and its
# SHA-256 sum: one folder with the program, the manual page, README, LICENSE,
# the examples and the libraries' notices and licences. The program in it is
# static (no program interpreter, no library needed) and, run on its demo
# file (through EMULATOR, which gets no library folder), prints the worked
# example.
#
#   tarball_test.sh BUILD_DIR CPACK NAME [EMULATOR...]
set -euo pipefail
build=$1
cpack=$2
name=$3
shift 3
emulator=("$@")
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT

. "$(dirname "$0")/texte.sh"

(cd "$build" && "$cpack" -B "$arbeit/paket" > /dev/null)
[ -f "$arbeit/paket/$name.tar.gz" ] || fehler "no $name.tar.gz: $(ls "$arbeit/paket")"
(cd "$arbeit/paket" && sha256sum --quiet -c "$name.tar.gz.sha256") || fehler "no right SHA-256 sum beside the tarball"

inhalt=$(tar tzf "$arbeit/paket/$name.tar.gz")
if grep -v "^$name/" <<< "$inhalt"; then
  fehler "the entries above are not in the folder $name/"
fi
for datei in wertsieb wertsieb.1 README.md LICENSE examples/bericht.gp examples/bericht_zu_csv.awk \
  licenses/LIBRARIES.txt licenses/LGPL-2.1 licenses/GPL-3 licenses/glibc-copyright licenses/gcc-copyright; do
  grep -qx "$name/$datei" <<< "$inhalt" || fehler "the tarball lacks $datei"
done
# Unpacked by any user, the files are theirs and readable by all.
liste=$(tar tvzf "$arbeit/paket/$name.tar.gz")
grep -q "^-rwxr-xr-x 0/0 .* $name/wertsieb$" <<< "$liste" || fehler "the program is not rwxr-xr-x, owned by root"

tar -C "$arbeit" -xzf "$arbeit/paket/$name.tar.gz"
programm="$arbeit/$name/wertsieb"
if grep INTERP <<< "$(readelf -lW "$programm")"; then
  fehler "the program names a program interpreter"
fi
if grep NEEDED <<< "$(readelf -dW "$programm")"; then
  fehler "the program needs a library"
fi
grep -q "LGPL" "$arbeit/$name/licenses/LIBRARIES.txt" || fehler "LIBRARIES.txt does not name the LGPL"

pruefe_demo "$arbeit" "$programm" "${emulator[@]}"
echo "$name.tar.gz: ok"
