#!/usr/bin/env bash
# Builds Release and measures wertsieb against the floor program and the awk
# rule on a generated log, side by side, several times; prints the medians,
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

# Runs a command RUNS times with standard output to a file; prints the
# median wall time in seconds and the largest peak RSS in KiB.
miss() {
  local zeiten=() speicher=0 anfang ende kib
  for ((i = 0; i < runden; i++)); do
    anfang=$EPOCHREALTIME
    /usr/bin/time -f %M -o rss.txt "$@" > konsole.txt
    ende=$EPOCHREALTIME
    zeiten+=("$(echo "$ende - $anfang" | bc -l)")
    kib=$(cat rss.txt)
    ((kib > speicher)) && speicher=$kib
  done
  printf '%s\n' "${zeiten[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] }'
  echo " $speicher"
}

read -r t_wertsieb rss_gross < <(miss "$programm" gross.log aus.txt)
read -r t_boden _ < <(miss "$boden" gross.log boden.txt "$zeilen" "$berichte")
read -r t_awk _ < <(miss mawk -v ausgabe=awk.txt -f "$awk_regel" gross.log)
read -r _ rss_klein < <(miss "$programm" klein.log aus.txt)

printf '%-10s %8s s\n' wertsieb "$t_wertsieb" floor "$t_boden" mawk "$t_awk"
echo "wertsieb / floor: $(echo "scale=2; $t_wertsieb / $t_boden" | bc -l)  (target at most 1.5)"
echo "mawk / wertsieb:  $(echo "scale=2; $t_awk / $t_wertsieb" | bc -l)  (target at least 7)"
echo "peak RSS: $rss_gross KiB on the large log, $rss_klein KiB on a 1 KB log (target at most 4096, within 5 %)"

"$OLDPWD"/build-bench/bench/parser_bench --benchmark_min_time=0.5 2>/dev/null | grep BM_
