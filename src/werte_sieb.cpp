// SPDX-License-Identifier: MIT
#include "werte_sieb.h"

#include "ausgabe_datei.h"
#include "berichtszeile.h"
#include "werte_konvertierung.h"
#include "zeilen_leser.h"

char zeile[zeilenpuffer];

// The read that finds nothing more still makes a pass: it parses what the
// previous line left in the buffer, finds no advance and ends the loop. A
// line too long for the buffer is handled for its first 1023 characters; the
// reader skips the rest of it.
void werte_sieben(zeilen_leser& infile, ausgabe_datei& konsole, ausgabe_datei& outfile)
{
    werte_konvertierung zeile1;
    float merker1 = 0;
    int stunde = 0;
    int minute = 0;
    int sekunde = -3; // lets a first record report as soon as its seconds are 1 or more

    while (!infile.fail()) {
        infile.lies_zeile(zeile, sizeof zeile);
        // A read error may have cut the line: it is not the log's line, and
        // the report so far must stay a prefix of the whole one.
        if (infile.bad()) {
            break;
        }
        const float durchfluss1 = zeile1.einzelwerte(zeile);
        if (zeile1.sekunde > sekunde + 3 || zeile1.stunde > stunde || zeile1.minute > minute) {
            const float differenz = durchfluss1 - merker1;
            // Formatted once; one write to each file is its flush.
            char bericht[berichtszeile_max];
            const std::size_t laenge = berichtszeile(bericht, zeile1, differenz);
            konsole.schreibe(bericht, laenge);
            outfile.schreibe(bericht, laenge);
            merker1 = durchfluss1;
        }
        stunde = zeile1.stunde;
        minute = zeile1.minute;
        sekunde = zeile1.sekunde;
    }
}
