#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The examples beside the program, on reports the program wrote:
#   beispiele_test.sh csv AWK PROGRAM EXAMPLES  the CSV converter under AWK
#   beispiele_test.sh png PROGRAM EXAMPLES      the gnuplot script
# Exit 77: AWK or gnuplot is not installed.
set -euo pipefail
art=$1
shift
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT

fehler() { echo "FAIL: $*" >&2; exit 1; }
satz() { printf '     16/11/2005           %s            %s\n' "$1" "$2"; }

if [ "$art" = csv ]; then
  awk=$1 programm=$2 beispiele=$3
  command -v "$awk" > /dev/null || { echo "$awk not installed"; exit 77; }
  cd "$arbeit"
  "$programm" werte.sample bericht.txt > /dev/null

  "$awk" -f "$beispiele/bericht_zu_csv.awk" bericht.txt > bericht.csv 2> fehler.txt || fehler "$awk exited $?"
  printf '%s\n' 'Zeit;Durchfluss;Differenz' '15:25:31;4,718;4,718' '15:46:16;4,732;0,0139999' '15:48:58;5,04;0,308' \
    > erwartet.csv
  cmp bericht.csv erwartet.csv || fehler "$awk: wrong CSV for the demo report"
  [ ! -s fehler.txt ] || fehler "$awk: a message for a whole report"

  # A report cut by a full disk ends inside a line; one-digit times are padded.
  printf '%s\n' 'Zeit : 0:4:5 Durchfluss :-1.5 Differenz : 1e-05' >> bericht.txt
  head -c -30 bericht.txt > abgeschnitten.txt
  status=0
  "$awk" -f "$beispiele/bericht_zu_csv.awk" abgeschnitten.txt > abgeschnitten.csv 2> fehler.txt || status=$?
  [ "$status" = 1 ] || fehler "$awk: exit $status for a cut report"
  head -n 4 erwartet.csv | cmp - abgeschnitten.csv || fehler "$awk: wrong CSV for a cut report"
  [ "$(cat fehler.txt)" = "abgeschnitten.txt: Zeile 4 ist keine Berichtszeile" ] || fehler "$awk: message $(cat fehler.txt)"

  "$awk" -f "$beispiele/bericht_zu_csv.awk" bericht.txt > ganz.csv || fehler "$awk exited $?"
  [ "$(tail -n 1 ganz.csv)" = "00:04:05;-1,5;1e-05" ] || fehler "$awk: $(tail -n 1 ganz.csv)"
  echo "$awk: ok"
else
  programm=$1 beispiele=$2
  command -v gnuplot > /dev/null || { echo "gnuplot not installed (package gnuplot-nox)"; exit 77; }
  cd "$arbeit"

  # Draws the report of a log with the script in the locale LOCALE, then
  # draws the script's own plot again as a table of what it drew, and keeps
  # the tick labels it set. Not a word on standard error, in any locale (a
  # build environment such as rpmbuild's, or cron, sets LANG=C). Every point
  # and bar stands inside the time axis, clear of both ends.
  #   zeichne LOCALE
  zeichne() {
    "$programm" log bericht.txt > /dev/null
    LC_ALL=$1 gnuplot -e 'call "'"$beispiele"'/bericht.gp" "bericht.txt" "bericht.png"; set table "tabelle.txt"; replot; '\
'unset table; save set "einstellungen.gp"' 2> fehler.txt || fehler "gnuplot exited $?: $(cat fehler.txt)"
    [ ! -s fehler.txt ] || fehler "gnuplot: $(cat fehler.txt)"
    [ "$(head -c 8 bericht.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fehler "bericht.png is no PNG"
    # The points as "x y type", the bars first, then "--" and the curve; a
    # point left out has the type u.
    awk '/^# Curve [0-9]+ of/ && kurven++ { print "--" } /^[^#]/ && NF { print $1, $2, $3 }' tabelle.txt > punkte.txt
    grep '^set xtics *(' einstellungen.gp | grep -o '"[^"]*"' | tr -d '"' > beschriftungen.txt
    read -r links rechts < <(sed -n 's/^set xrange \[ *\([-0-9.e+]*\) *: *\([-0-9.e+]*\) *\].*/\1 \2/p' einstellungen.gp)
    awk -v links="$links" -v rechts="$rechts" '$1 != "--" && !($1 > links && $1 < rechts) { exit 1 }' punkte.txt ||
      fehler "a point or bar on or beyond the frame [$links:$rechts]: $(cat punkte.txt)"
  }

  # Over midnight: the time of the report goes back, the curve goes on to the
  # right. The first line's difference is its whole reading: no bar for it.
  { satz 23:58:10 0001.000; satz 23:59:20 0001.500; satz 00:00:30 0002.250; satz 00:01:40 0003.000; } > log
  zeichne C
  printf '%s\n' '86290 NaN u' '86360 0.5 i' '86430 0.75 i' '86500 0.75 i' -- \
    '86290 1 i' '86360 1.5 i' '86430 2.25 i' '86500 3 i' | diff - punkte.txt ||
    fehler "over midnight: the points above are not the report's"
  printf '%s\n' 'Tag 1, 23:58' 'Tag 1, 23:59' 'Tag 2, 00:00' 'Tag 2, 00:01' | diff - beschriftungen.txt ||
    fehler "over midnight: the tick labels above"

  # Three days: each tick says its day, and no two ticks share a label.
  { satz 10:00:00 0001.000; satz 20:00:00 0001.500; satz 05:00:10 0002.000; satz 15:00:00 0002.500
    satz 01:00:20 0003.000; satz 12:00:00 0003.500; } > log
  zeichne C.UTF-8
  printf '%s\n' '36000 NaN u' '72000 0.5 i' '104410 0.5 i' '140400 0.5 i' '176420 0.5 i' '216000 0.5 i' -- \
    '36000 1 i' '72000 1.5 i' '104410 2 i' '140400 2.5 i' '176420 3 i' '216000 3.5 i' | diff - punkte.txt ||
    fehler "three days: the points above are not the report's"
  [ -z "$(sort beschriftungen.txt | uniq -d)" ] || fehler "three days: two ticks share a label: $(cat beschriftungen.txt)"
  for tag in 1 2 3; do
    grep -q "^Tag $tag, " beschriftungen.txt || fehler "three days: no tick on day $tag: $(cat beschriftungen.txt)"
  done
  echo "gnuplot: ok"
fi
