// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_MELDUNG_H
#define WERTSIEB_MELDUNG_H

// The run's messages, in ISO 8859-1.
namespace meldung {

extern const char* const erstellen;      // the output file cannot be created
extern const char* const dieselbe_datei; // the output file is the log
extern const char* const kein_bericht;   // the output file holds something else
extern const char* const belegt;         // another run writes the output file
extern const char* const oeffnen;        // the log cannot be opened
extern const char* const schreiben;      // a write to the output file failed
extern const char* const lesen;          // a read of the log failed

} // namespace meldung

#include <string_view>

// Writes the text to standard output as it is, in one write where the
// system takes it whole: that is its flush. A console that cannot be written
// is not looked at.
void zeige(std::string_view text);

// Writes the message to standard output, framed by two line ends before and
// one behind, and returns the exit code for main to end with.
int melde(const char* text, int exitcode);

#endif
