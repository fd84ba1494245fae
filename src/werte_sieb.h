// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_WERTE_SIEB_H
#define WERTSIEB_WERTE_SIEB_H

#include <cstddef>

class zeilen_leser;
class ausgabe_datei;

// The one line buffer. It is never cleared: every read overwrites it from
// position 0 and leaves the bytes behind the new line's NUL as earlier lines
// left them. The parser reads fixed positions up to 53 whatever the line's
// length, so short lines, empty lines and the last read at end of file see
// those leftovers, and the records depend on them.
constexpr std::size_t zeilenpuffer = 1024;
extern char zeile[zeilenpuffer];

// The run over the log: every line is read into `zeile` and parsed; a line
// whose seconds grow by more than three, or whose hour or minute grows,
// against the line just before it is reported to the console and then to the
// output file, with the difference to the reading of the last report.
// Ends at the end of the log or at a read error.
void werte_sieben(zeilen_leser& infile, ausgabe_datei& konsole, ausgabe_datei& outfile);

#endif
