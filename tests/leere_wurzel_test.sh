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

fehler() { echo "FAIL: $*" >&2; exit 1; }

if [ "$(id -u)" = 0 ]; then
  betrete=(chroot "$wurzel")
elif unshare -r true 2> /dev/null; then
  betrete=(unshare -r chroot "$wurzel")
else
  echo "neither root nor user namespaces here"
  exit 77
fi
cp "$programm" "$wurzel/wertsieb"

banner=$'\nwertsieb 0.12005, ein Sieb f\xFCr die Protokolle von Durchflussz\xE4hlern\n'
beispiel='Zeit : 15:25:31 Durchfluss :4.718 Differenz : 4.718
Zeit : 15:46:16 Durchfluss :4.732 Differenz : 0.0139999
Zeit : 15:48:58 Durchfluss :5.04 Differenz : 0.308
'
syntax=$'\nSyntax : wertsieb \'Datei welche die Werte enth\xE4lt\' \'Ausgabedatei\'\n\nwertsieb erwartet als Eingabeformat '
syntax+=$'eine ASCII-Datei im Format \'11/16/2005;03:25:31 PM;4.718\', also DATUM;UHRZEIT;WERT\n\n'
erstellen=$'\n\nFehler beim Erstellen der Ausgabedatei\n'

status=0
"${betrete[@]}" /wertsieb werte.sample bericht.txt > "$arbeit/konsole" 2> "$arbeit/fehler" || status=$?
[ "$status" = 0 ] || fehler "exit $status: $(cat "$arbeit/fehler")"
printf '%s' "$banner$beispiel" | cmp - "$arbeit/konsole" || fehler "wrong console"
printf '%s' "$beispiel" | cmp - "$wurzel/bericht.txt" || fehler "wrong report"
[ ! -s "$arbeit/fehler" ] || fehler "standard error: $(cat "$arbeit/fehler")"

status=0
"${betrete[@]}" /wertsieb > "$arbeit/konsole" 2> "$arbeit/fehler" || status=$?
[ "$status" = 1 ] || fehler "exit $status without arguments"
printf '%s' "$banner$syntax$erstellen" | cmp - "$arbeit/konsole" || fehler "wrong console without arguments"
echo "the program runs alone in an empty root"
