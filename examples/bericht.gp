# SPDX-License-Identifier: MIT
# Draws a report of wertsieb as a picture: the meter reading over the time of
# day, and the difference to the report line before as bars.
#
#   gnuplot -c bericht.gp bericht.txt bericht.png
#
# The report has no date: where its time goes back, a new day has begun, and
# the curve goes on to the right of the day before.

if (ARGC < 2) {
    print "Aufruf: gnuplot -c bericht.gp BERICHT PNG"
    exit status 2
}

set terminal pngcairo size 1000,600 enhanced font "sans,10"
set output ARG2
set encoding utf8

set title "Bericht von wertsieb: ".ARG1 noenhanced
set xdata time
set timefmt "%s"
set format x "%H:%M"
set xlabel "Uhrzeit"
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

plot tage = 0, vorher = 0, ARG1 using (zeit($4, $5, $6)):9 with linespoints pt 7 ps 0.5 title "Z\303\244hlerstand", \
     tage = 0, vorher = 0, ARG1 using (zeit($4, $5, $6)):13 axes x1y2 with impulses title "Differenz"
