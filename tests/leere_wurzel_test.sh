#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The static program alone in an empty root, entered with chroot (as root)
# or in a user namespace: no library, no /dev, nothing but the program. It
# greets, writes its demo file, gives the worked example on it, and shows
# the syntax text on a wrong call.
#
#   leere_wurzel_test.sh PROGRAM      (exit 77: no way to enter a root here)
set -euo pipefail
programm=$1
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
wurzel=$arbeit/wurzel
mkdir "$wurzel"

. "$(dirname "$0")/texte.sh"

if [ "$(id -u)" = 0 ]; then
  betrete=(chroot "$wurzel")
elif unshare -r true 2> /dev/null; then
  betrete=(unshare -r chroot "$wurzel")
else
  echo "neither root nor user namespaces here"
  exit 77
fi
cp "$programm" "$wurzel/wertsieb"

status=0
"${betrete[@]}" /wertsieb werte.sample bericht.txt > "$arbeit/konsole" 2> "$arbeit/fehler" || status=$?
[ "$status" = 0 ] || fehler "exit $status: $(cat "$arbeit/fehler")"
printf '%s' "$banner$beispiel" | cmp - "$arbeit/konsole" || fehler "wrong console"
printf '%s' "$beispiel" | cmp - "$wurzel/bericht.txt" || fehler "wrong report"
[ ! -s "$arbeit/fehler" ] || fehler "standard error: $(cat "$arbeit/fehler")"

status=0
"${betrete[@]}" /wertsieb > "$arbeit/konsole" 2> "$arbeit/fehler" || status=$?
[ "$status" = 1 ] || fehler "exit $status without arguments"
printf '%s' "$banner$syntax$erstellen_fehler" | cmp - "$arbeit/konsole" || fehler "wrong console without arguments"
echo "the program runs alone in an empty root"
