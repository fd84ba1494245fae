# SPDX-License-Identifier: MIT
# Read by the test scripts (". texte.sh"): the program's texts, byte for
# byte, and the way a script fails.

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
