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
  # Over midnight: the time of the report goes back.
  { satz 23:58:10 0001.000; satz 23:59:20 0001.500; satz 00:00:30 0002.250; satz 00:01:40 0003.000; } > log
  "$programm" log bericht.txt > /dev/null
  [ "$(wc -l < bericht.txt)" = 4 ] || fehler "the log did not give four report lines"
  gnuplot -c "$beispiele/bericht.gp" bericht.txt bericht.png 2> fehler.txt || fehler "gnuplot exited $?: $(cat fehler.txt)"
  [ ! -s fehler.txt ] || fehler "gnuplot: $(cat fehler.txt)"
  [ "$(head -c 8 bericht.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fehler "bericht.png is no PNG"
  echo "gnuplot: ok"
fi
