# SPDX-License-Identifier: MIT
# Read by the test scripts (". texte.sh"): the program's texts, byte for
# byte, the way a script fails, the run on the demo file, and the two places
# of a rebuild.

banner=$'\nwertsieb 0.12005, ein Sieb f\xFCr die Protokolle von Durchflussz\xE4hlern\n'
# The worked example: the report of the demo file.
beispiel='Zeit : 15:25:31 Durchfluss :4.718 Differenz : 4.718
Zeit : 15:46:16 Durchfluss :4.732 Differenz : 0.0139999
Zeit : 15:48:58 Durchfluss :5.04 Differenz : 0.308
'
syntax=$'\nSyntax : wertsieb \'Datei welche die Werte enth\xE4lt\' \'Ausgabedatei\'\n\nwertsieb erwartet als Eingabeformat '
syntax+=$'eine ASCII-Datei im Format \'11/16/2005;03:25:31 PM;4.718\', also DATUM;UHRZEIT;WERT\n\n'
erstellen_fehler=$'\n\nFehler beim Erstellen der Ausgabedatei\n'

fehler() { echo "FAIL: $*" >&2; exit 1; }

# Runs PROGRAM (behind the words STARTER, such as an emulator) on its demo
# file in a fresh folder below WORK: the console must be the banner and the
# worked example, the report the worked example, standard error empty.
#   pruefe_demo WORK PROGRAM [STARTER...]
pruefe_demo() {
  local arbeit=$1 programm=$2 lauf
  shift 2
  lauf=$(mktemp -d -p "$arbeit")
  (cd "$lauf" && "$@" "$programm" werte.sample bericht.txt > konsole.txt 2> fehlerkanal.txt) ||
    fehler "$programm exited $?"
  printf '%s' "$banner$beispiel" | cmp - "$lauf/konsole.txt" || fehler "$programm: wrong console"
  printf '%s' "$beispiel" | cmp - "$lauf/bericht.txt" || fehler "$programm: wrong report"
  [ ! -s "$lauf/fehlerkanal.txt" ] || fehler "$programm: standard error: $(cat "$lauf/fehlerkanal.txt")"
}

# Two folders for two builds that must give the same bytes: $arbeit on the
# disk and $zweites on a tmpfs (/dev/shm) where there is one, both removed
# when the script ends.
zwei_orte() {
  arbeit=$(mktemp -d)
  zweites=$arbeit
  if [ "$(stat -f -c %T /dev/shm 2> /dev/null)" = tmpfs ]; then
    zweites=$(mktemp -d -p /dev/shm)
  else
    echo "no tmpfs at /dev/shm: both builds on the disk"
  fi
  trap 'rm -rf "$arbeit" "$zweites"' EXIT
}
