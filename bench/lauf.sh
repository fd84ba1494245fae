#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Release and measures wertsieb against the floor program and the awk
# rule on a generated log, taking turns, several times; prints the medians,
# the ratios and the peak resident memory, then the parser benchmark.
#
#   bench/lauf.sh [LINES] [RUNS]      (defaults: 2000000 lines, 7 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
zeilen=${1:-2000000}
runden=${2:-7}

for werkzeug in mawk /usr/bin/time; do
  command -v "$werkzeug" >/dev/null || { echo "needs $werkzeug (apt-get install mawk time)" >&2; exit 1; }
done

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DWERTSIEB_TESTS=OFF -DWERTSIEB_BENCH=ON >/dev/null
cmake --build build-bench -j2 >/dev/null
programm=$PWD/build-bench/wertsieb
boden=$PWD/build-bench/bench/boden
awk_regel=$PWD/bench/sieb.awk

arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
cd "$arbeit"
"$OLDPWD"/build-bench/bench/erzeuge_log "$zeilen" > gross.log
"$OLDPWD"/build-bench/bench/erzeuge_log 18 > klein.log
"$programm" gross.log aus.txt > /dev/null
berichte=$(wc -l < aus.txt)
echo "log: $zeilen lines, $(stat -c %s gross.log) bytes, $berichte reported"

# One timed run with standard output to a file: wall seconds and peak RSS
# in KiB.
einmal() {
  local anfang ende
  anfang=$EPOCHREALTIME
  /usr/bin/time -f %M -o rss.txt "$@" > konsole.txt
  ende=$EPOCHREALTIME
  echo "$(echo "$ende - $anfang" | bc -l) $(cat rss.txt)"
}

median() { sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] }'; }

# The programs take turns within every round, so that a slower or faster
# spell of the machine falls on all of them alike.
: > zeiten_wertsieb; : > zeiten_boden; : > zeiten_awk; : > zeiten_klein
for ((runde = 0; runde < runden; runde++)); do
  einmal "$programm" gross.log aus.txt >> zeiten_wertsieb
  einmal "$boden" gross.log boden.txt "$zeilen" "$berichte" >> zeiten_boden
  einmal mawk -v ausgabe=awk.txt -f "$awk_regel" gross.log >> zeiten_awk
  einmal "$programm" klein.log aus.txt >> zeiten_klein
done
t_wertsieb=$(cut -d' ' -f1 zeiten_wertsieb | median)
t_boden=$(cut -d' ' -f1 zeiten_boden | median)
t_awk=$(cut -d' ' -f1 zeiten_awk | median)
rss_gross=$(cut -d' ' -f2 zeiten_wertsieb | sort -n | tail -1)
rss_klein=$(cut -d' ' -f2 zeiten_klein | sort -n | tail -1)

printf '%-10s %8s s\n' wertsieb "$t_wertsieb" floor "$t_boden" mawk "$t_awk"
echo "wertsieb / floor: $(echo "scale=2; $t_wertsieb / $t_boden" | bc -l)"
echo "mawk / wertsieb:  $(echo "scale=2; $t_awk / $t_wertsieb" | bc -l)"
echo "peak RSS: $rss_gross KiB on the large log, $rss_klein KiB on a 1 KB log"

"$OLDPWD"/build-bench/bench/parser_bench --benchmark_min_time=0.5 2>/dev/null | grep BM_
