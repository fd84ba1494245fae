#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cpack -G ZIP in the Windows build gives wertsieb-VERSION-win64.zip with the
# program, the manual as HTML, the README and the licence; the program from
# the ZIP, run under Wine on its demo file, writes the worked example.
#
#   zip_test.sh BUILD_DIR CMAKE CPACK WINE64
set -euo pipefail
build=$1
cmake=$2
cpack=$3
wine=$4
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT

fehler() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && "$cpack" -G ZIP -B "$arbeit/paket" > /dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip="$arbeit/paket/wertsieb-$version-win64.zip"
[ -f "$zip" ] || fehler "no $zip"
(cd "$arbeit/paket" && sha256sum --quiet -c "$(basename "$zip").sha256") || fehler "no right SHA-256 sum beside the ZIP"
inhalt=$(cd "$arbeit" && "$cmake" -E tar tf "$zip")
for datei in wertsieb.exe wertsieb.html README.md LICENSE; do
  grep -qx "wertsieb-$version-win64/$datei" <<< "$inhalt" || fehler "the ZIP lacks $datei"
done
(cd "$arbeit" && "$cmake" -E tar xf "$zip")
html="$arbeit/wertsieb-$version-win64/wertsieb.html"
grep -q "Durchflussz&auml;hlers" "$html" || fehler "the manual is not German HTML"
# The record keeps its columns, the columns are named, and the manual names
# Windows's files, no Linux path.
# The record stands under the column ruler, each a whole line of its own.
grep -qx "012345678901234567890123456789012345678901234567890123" "$html" || fehler "column ruler"
grep -qx "     16/11/2005           15:25:31            0004.718" "$html" || fehler "record example"
# groff's HTML breaks lines where it likes: the sentence is looked for across them.
tr '\n' ' ' < "$html" | grep -q "46&ndash;49 und die Tausendstel in 51&ndash;53" || fehler "the columns"
grep -q "<h2>WINDOWS" "$html" || fehler "no Windows section"
! grep -E "/dev/|/usr/|ulimit" "$html" || fehler "a Linux path in the Windows manual"
for beispiel in bericht_zu_csv.awk bericht.gp; do
  grep -qx "wertsieb-$version-win64/examples/$beispiel" <<< "$inhalt" || fehler "the ZIP lacks examples/$beispiel"
done

lauf="$arbeit/lauf"
mkdir "$lauf"
(cd "$lauf" && "$wine" "$arbeit/wertsieb-$version-win64/wertsieb.exe" werte.sample bericht.txt > konsole.txt) \
  || fehler "wertsieb.exe exited $?"
printf '%s\n' 'Zeit : 15:25:31 Durchfluss :4.718 Differenz : 4.718' \
  'Zeit : 15:46:16 Durchfluss :4.732 Differenz : 0.0139999' \
  'Zeit : 15:48:58 Durchfluss :5.04 Differenz : 0.308' > "$arbeit/beispiel"
cmp "$lauf/bericht.txt" "$arbeit/beispiel" || fehler "wrong report"
echo "ZIP: ok"
