// SPDX-License-Identifier: MIT
// wertsieb: thins the log of a flow meter.
//
// Every line of the log holds a time stamp and a meter reading in fixed
// columns. A line is reported when its seconds grow by more than three, or
// its hour or its minute grows, each against the line just before it. The
// report line gives the time, the reading and the difference to the reading
// of the last report, on standard output and in the output file.

#include "ausgabe_datei.h"
#include "begruessung.h"
#include "betriebssystem.h"
#include "meldung.h"
#include "werte_sieb.h"
#include "zeilen_leser.h"

#include <unistd.h>

#include <vector>

int main(int argc, char* argv[])
{
    // A console left closed would be taken by the first file the run opens,
    // and that file would get the console's bytes too.
    if (!richte_prozess_ein()) {
        return 1;
    }
    const std::vector<dateiname> namen = argumente(argc, argv);
    begruessung intro;
    intro.startmeldung(static_cast<int>(namen.size()));

    if (namen.size() < 3) {
        return melde(meldung::erstellen, 1);
    }
    const dateiname& wertedatei = namen[1];
    const dateiname& ausgabedatei = namen[2];
    if (ist_dieselbe_datei(wertedatei, ausgabedatei)) {
        return melde(meldung::dieselbe_datei, 1);
    }
    ausgabe_datei outfile(ausgabedatei);
    if (!outfile.ist_offen()) {
        return melde(meldung::erstellen, 1);
    }
    // Two runs on one report would each write at its own offset into the
    // same file: the second one stops before it changes anything.
    if (!outfile.sperre()) {
        return melde(meldung::belegt, 1);
    }
    // Swapped arguments name the log as the output: only a report, or a
    // file with nothing in it yet, is replaced.
    if (!outfile.darf_ersetzt_werden()) {
        return melde(meldung::kein_bericht, 1);
    }
    zeilen_leser infile(wertedatei);
    if (!infile.ist_offen()) {
        return melde(meldung::oeffnen, 2);
    }
    // A name that did not exist before the check above has just been
    // created as the output, and then opened as the log.
    if (outfile.ist_datei_von(infile.deskriptor())) {
        return melde(meldung::dieselbe_datei, 1);
    }
    // An old report is emptied only once the log has given its first bytes:
    // a mistyped or unreadable log leaves it as it was.
    if (!infile.ist_lesbar()) {
        return melde(meldung::lesen, 2);
    }
    if (!outfile.leere()) {
        return melde(meldung::erstellen, 1);
    }

    // Write errors on the console are not looked at.
    ausgabe_datei konsole(STDOUT_FILENO);
    werte_sieben(infile, konsole, outfile);

    outfile.schliesse();
    infile.schliesse();
    if (outfile.fehler()) {
        return melde(meldung::schreiben, 1);
    }
    if (infile.bad()) {
        return melde(meldung::lesen, 2);
    }
    return 0;
}
