# SPDX-License-Identifier: MIT
# Turns a report of wertsieb into CSV for a spreadsheet with German settings:
# semicolons between the fields, a decimal comma, the time as HH:MM:SS.
#
#   awk -f bericht_zu_csv.awk bericht.txt > bericht.csv
#
#   Zeit : 15:4:5 Durchfluss :4.732 Differenz : 0.0139999
# becomes
#   15:04:05;4,732;0,0139999
#
# A line that is not a report line (a report cut short by a full disk ends
# with one) is named on standard error and left out; the exit status is then 1.

BEGIN {
    print "Zeit;Durchfluss;Differenz"
    zahl = "-?[0-9]+(\\.[0-9]+)?(e[-+][0-9]+)?"
    ganz = "-?[0-9]+"
    berichtszeile = "^Zeit : " ganz ":" ganz ":" ganz " Durchfluss :" zahl " Differenz : " zahl "$"
    fehler = 0
    # Through a pipe: opening /dev/stderr as a file would empty a file that
    # both output streams were sent to.
    fehlerkanal = "cat 1>&2"
}

$0 !~ berichtszeile {
    printf "%s: Zeile %d ist keine Berichtszeile\n", FILENAME, FNR | fehlerkanal
    fehler = 1
    next
}

{
    # $3 is the time, $5 the reading behind its colon, $8 the difference.
    split($3, zeit, ":")
    stand = substr($5, 2)
    differenz = $8
    gsub(/\./, ",", stand)
    gsub(/\./, ",", differenz)
    printf "%02d:%02d:%02d;%s;%s\n", zeit[1], zeit[2], zeit[3], stand, differenz
}

END {
    close(fehlerkanal)
    exit fehler
}
