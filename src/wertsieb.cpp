// wertsieb: thins the log of a flow meter.
//
// Every line of the log holds a time stamp and a meter reading in fixed
// columns. A line is reported when its seconds grow by more than three, or
// its hour or its minute grows, each against the line just before it. The
// report line gives the time, the reading and the difference to the reading
// of the last report, on standard output and in the output file.

#include "ausgabe_datei.h"
#include "begruessung.h"
#include "prozess.h"
#include "werte_konvertierung.h"
#include "zeilen_leser.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

// The one line buffer. It is never cleared: every read overwrites it from
// position 0 and leaves the bytes behind the new line's NUL as earlier lines
// left them. The parser reads fixed positions up to 53 whatever the line's
// length, so short lines, empty lines and the last read at end of file see
// those leftovers, and the records depend on them.
constexpr std::size_t zeilenpuffer = 1024;
char zeile[zeilenpuffer];

namespace {

const char* const erstellen_fehler = "Fehler beim Erstellen der Ausgabedatei";
const char* const oeffnen_fehler = "Fehler beim \xD6" // a hex escape would swallow the "ff"
                                   "ffnen der Wertedatei";

// A message framed by two line ends before and one behind; returns the exit
// code for main to end with.
int melde(const char* text, int exitcode)
{
    std::cout << std::endl << std::endl << text << std::endl;
    return exitcode;
}

// Emptying the output would destroy the log when both are the same file.
bool ist_dieselbe_datei(const char* wertedatei, const char* ausgabedatei)
{
    std::error_code fehler;
    return std::filesystem::is_regular_file(ausgabedatei, fehler) &&
           std::filesystem::equivalent(wertedatei, ausgabedatei, fehler);
}

// The line is formatted once and goes to each file in one write, which is
// its flush.
void schreibe_bericht(const werte_konvertierung& zeile1, float durchfluss1, float differenz, ausgabe_datei& konsole,
                      ausgabe_datei& outfile)
{
    // Room for the longest line: three ints and two %.6g numbers.
    constexpr std::size_t berichtslaenge = 128;
    char bericht[berichtslaenge];
    const int laenge =
        std::snprintf(bericht, sizeof bericht, "Zeit : %d:%d:%d Durchfluss :%.6g Differenz : %.6g\n", zeile1.stunde,
                      zeile1.minute, zeile1.sekunde, static_cast<double>(durchfluss1), static_cast<double>(differenz));
    konsole.schreibe(bericht, static_cast<std::size_t>(laenge));
    outfile.schreibe(bericht, static_cast<std::size_t>(laenge));
}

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
            schreibe_bericht(zeile1, durchfluss1, differenz, konsole, outfile);
            merker1 = durchfluss1;
        }
        stunde = zeile1.stunde;
        minute = zeile1.minute;
        sekunde = zeile1.sekunde;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    richte_prozess_ein();
    begruessung intro;
    intro.startmeldung(argc);

    if (argc < 3) {
        return melde(erstellen_fehler, 1);
    }
    if (ist_dieselbe_datei(argv[1], argv[2])) {
        return melde("Fehler: Ausgabedatei und Wertedatei sind dieselbe Datei", 1);
    }
    ausgabe_datei outfile(argv[2]);
    if (!outfile.ist_offen()) {
        return melde(erstellen_fehler, 1);
    }
    // An old report is emptied only once the log is open: a mistyped log
    // name leaves it as it was.
    zeilen_leser infile(argv[1]);
    if (!infile.ist_offen()) {
        return melde(oeffnen_fehler, 2);
    }
    if (!outfile.leere()) {
        return melde(erstellen_fehler, 1);
    }

    // The greeting's console output is flushed, so the report lines may go to
    // standard output directly. Write errors there are not looked at.
    ausgabe_datei konsole(STDOUT_FILENO);
    werte_sieben(infile, konsole, outfile);

    outfile.schliesse();
    infile.schliesse();
    if (outfile.fehler()) {
        return melde("Fehler beim Schreiben der Ausgabedatei", 1);
    }
    if (infile.bad()) {
        return melde("Fehler beim Lesen der Wertedatei", 2);
    }
    return 0;
}
