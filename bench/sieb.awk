# SPDX-License-Identifier: MIT
# The thinning rule in awk, for comparison: the same fixed columns, the same
# three tests and the same report line on standard output and in the file
# named by -v ausgabe=FILE, both flushed after every report line.
BEGIN { sekunde = -3; stunde = 0; minute = 0; merker = 0 }
{
    h = substr($0, 27, 2) + 0
    m = substr($0, 30, 2) + 0
    s = substr($0, 33, 2) + 0
    wert = substr($0, 47, 4) + substr($0, 52, 3) / 1000
    if (s > sekunde + 3 || h > stunde || m > minute) {
        zeile = sprintf("Zeit : %d:%d:%d Durchfluss :%.6g Differenz : %.6g", h, m, s, wert, wert - merker)
        print zeile
        print zeile > ausgabe
        fflush()
        fflush(ausgabe)
        merker = wert
    }
    stunde = h; minute = m; sekunde = s
}
