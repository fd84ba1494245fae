# SPDX-License-Identifier: MIT
# Draws a report of wertsieb as a picture: the meter reading over the time,
# and the difference to the report line before as bars.
#
#   gnuplot -c bericht.gp bericht.txt bericht.png
#
# The report has no date: where its time goes back, a new day has begun, and
# the curve goes on to the right of the day before. The time axis counts the
# days from the first report line, which is on day 1 ("Tag 2, 06:00").
# The first report line's difference is its whole reading (there is no line
# before it to differ from), so its bar is left out.

if (ARGC < 2) {
    print "Aufruf: gnuplot -c bericht.gp BERICHT PNG"
    exit status 2
}
# Named once, so that the plot can be drawn again after the script (replot).
bericht = ARG1

# The cairo terminal takes the texts as UTF-8 whatever the locale; a
# "set encoding utf8" would have gnuplot convert to the locale's own
# characters and complain in a C locale.
set terminal pngcairo size 1000,600 enhanced font "sans,10"
set output ARG2

set title "Bericht von wertsieb: ".bericht noenhanced
set xlabel "Tag und Uhrzeit (Tag 1: der Tag der ersten Berichtszeile)"
set ylabel "Z\303\244hlerstand in Litern"
set y2label "Differenz in Litern"
set ytics nomirror
set y2tics
set grid
set key top left

# Blanks and colons both separate fields, each on its own:
#   Zeit : 15:4:5 Durchfluss :4.732 Differenz : 0.0139999
# gives the hour, minute and second in fields 4 to 6, the reading in 9 and
# the difference in 13.
set datafile separator " :"
tag = 86400
sekunden(h, m, s) = 3600 * h + 60 * m + s
# Seconds since the first report's midnight, a day more at every step back.
zeit(h, m, s) = (jetzt = sekunden(h, m, s), tage = tage + (jetzt < vorher ? 1 : 0), vorher = jetzt, \
                 tage * tag + jetzt)
# The difference from the second report line on.
differenz(d) = (zeilen = zeilen + 1, zeilen > 1 ? d : NaN)

tage = 0
vorher = 0
stats bericht using (zeit($4, $5, $6)) name "ZEIT" nooutput

# The time axis: the shortest of these steps that gives at most ten ticks,
# whole hours or days from midnight.
schritte = "60 300 900 1800 3600 7200 10800 21600 43200 86400 172800 259200 604800 1209600 2592000"
schritt = 0
do for [i = 1:words(schritte)] {
    if (schritt == 0 && (ZEIT_max - ZEIT_min) / word(schritte, i) <= 10) {
        schritt = word(schritte, i) + 0
    }
}
if (schritt == 0) {
    schritt = 2592000
}
tag_nummer(t) = int(t / tag) + 1
beschriftung(t) = schritt >= tag ? sprintf("Tag %d", tag_nummer(t)) \
                  : sprintf("Tag %d, %02d:%02d", tag_nummer(t), int(t) % tag / 3600, int(t) % 3600 / 60)
erster = floor(ZEIT_min / schritt) * schritt
set xtics () nomirror
do for [i = 0:int((ZEIT_max - erster) / schritt)] {
    t = erster + i * schritt
    set xtics add (beschriftung(t) t)
}
# Room on both sides, so that the first point and the last bar stand clear
# of the frame; a report of one line, or of lines at one moment, still gets
# an axis.
rand = ZEIT_max > ZEIT_min ? (ZEIT_max - ZEIT_min) / 20.0 : schritt / 2.0
set xrange [ZEIT_min - rand:ZEIT_max + rand]

# The bars first, so that the curve is drawn over them.
plot tage = 0, vorher = 0, zeilen = 0, bericht using (zeit($4, $5, $6)):(differenz($13)) axes x1y2 with impulses \
         lc rgb "#7fbfa0" title "Differenz", \
     tage = 0, vorher = 0, bericht using (zeit($4, $5, $6)):9 with linespoints lc rgb "#8000c0" pt 7 ps 0.5 \
         title "Z\303\244hlerstand"
