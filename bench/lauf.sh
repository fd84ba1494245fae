#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Release, the packaged program and the static one, and measures
# wertsieb against the floor program and the awk rule on a generated log,
# taking turns, several times; prints the medians, the ratios and the peak
# resident memory. Then the start: many runs on the demo file, of the
# packaged and the static program, against the start floor (a static program
# doing only the start's input and output). Then the parser benchmark.
#
#   bench/lauf.sh [LINES] [RUNS] [STARTS]  (defaults: 2000000 lines, 7 runs, 500 starts)
set -euo pipefail
cd "$(dirname "$0")/.."
zeilen=${1:-2000000}
runden=${2:-7}
starts=${3:-500}

for werkzeug in mawk /usr/bin/time; do
  command -v "$werkzeug" >/dev/null || { echo "needs $werkzeug (apt-get install mawk time)" >&2; exit 1; }
done

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DWERTSIEB_TESTS=OFF -DWERTSIEB_BENCH=ON >/dev/null
cmake --build build-bench -j2 >/dev/null
programm=$PWD/build-bench/wertsieb
# The static program for this machine, as its tarball holds it.
statisch_preset=static-$(dpkg --print-architecture)
cmake --preset "$statisch_preset" -DWERTSIEB_TESTS=OFF >/dev/null
cmake --build --preset "$statisch_preset" >/dev/null
statisch=$PWD/build-$statisch_preset/wertsieb
leer=$PWD/build-bench/bench/leer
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
: > zeiten_wertsieb; : > zeiten_statisch; : > zeiten_boden; : > zeiten_awk; : > zeiten_klein
for ((runde = 0; runde < runden; runde++)); do
  einmal "$programm" gross.log aus.txt >> zeiten_wertsieb
  einmal "$statisch" gross.log aus.txt >> zeiten_statisch
  einmal "$boden" gross.log boden.txt "$zeilen" "$berichte" >> zeiten_boden
  einmal mawk -v ausgabe=awk.txt -f "$awk_regel" gross.log >> zeiten_awk
  einmal "$programm" klein.log aus.txt >> zeiten_klein
done
t_wertsieb=$(cut -d' ' -f1 zeiten_wertsieb | median)
t_statisch=$(cut -d' ' -f1 zeiten_statisch | median)
t_boden=$(cut -d' ' -f1 zeiten_boden | median)
t_awk=$(cut -d' ' -f1 zeiten_awk | median)
rss_gross=$(cut -d' ' -f2 zeiten_wertsieb | sort -n | tail -1)
rss_klein=$(cut -d' ' -f2 zeiten_klein | sort -n | tail -1)

printf '%-10s %8s s\n' wertsieb "$t_wertsieb" static "$t_statisch" floor "$t_boden" mawk "$t_awk"
echo "wertsieb / floor: $(echo "scale=2; $t_wertsieb / $t_boden" | bc -l)"
echo "static / wertsieb: $(echo "scale=2; $t_statisch / $t_wertsieb" | bc -l)"
echo "mawk / wertsieb:  $(echo "scale=2; $t_awk / $t_wertsieb" | bc -l)"
echo "peak RSS: $rss_gross KiB on the large log, $rss_klein KiB on a 1 KB log"

# The demo file to start on.
"$programm" > /dev/null || true
# The start: a loop over many small logs pays it every time. The launcher
# forks and execs each program STARTS times in a row on the demo file, with
# no shell in between; in every round the programs take turns, and each
# round gives the ratio of a program's starts to the floor's starts in that
# same round (paired), of which the median is printed.
starter=$OLDPWD/build-bench/bench/starter
start_boden=$OLDPWD/build-bench/bench/start_boden
: > starts
for ((runde = 0; runde < runden; runde++)); do
  echo "$("$starter" "$starts" "$start_boden" werte.sample aus.txt)" \
    "$("$starter" "$starts" "$statisch" werte.sample aus.txt)" \
    "$("$starter" "$starts" "$programm" werte.sample aus.txt)" \
    "$("$starter" "$starts" "$leer")" >> starts
done
# Columns: seconds and page faults of the floor, the static, the packaged
# and the empty program.
spalte() { awk -v s="$1" '{ print $s }' starts | median; }
quote() { awk -v a="$1" -v b="$2" '{ printf "%.4f\n", $a / $b }' starts | median; }
echo "$starts starts on the demo file (median of $runden rounds):"
printf '  %-26s %8s s  %5s page faults a start\n' \
  "start floor" "$(spalte 1)" "$(awk '{ print $2 }' starts | median)" \
  "static wertsieb" "$(spalte 3)" "$(awk '{ print $4 }' starts | median)" \
  "wertsieb (packaged)" "$(spalte 5)" "$(awk '{ print $6 }' starts | median)" \
  "empty static program" "$(spalte 7)" "$(awk '{ print $8 }' starts | median)"
echo "start / start floor (paired): static $(quote 3 1), packaged $(quote 5 1), empty program $(quote 7 1)"

"$OLDPWD"/build-bench/bench/parser_bench --benchmark_min_time=0.5 2>/dev/null | grep BM_
