// SPDX-License-Identifier: MIT
#include "meldung.h"

#include "ausgabe_datei.h"

#include <unistd.h>

#include <string>

namespace meldung {

const char* const erstellen = "Fehler beim Erstellen der Ausgabedatei";
const char* const dieselbe_datei = "Fehler: Ausgabedatei und Wertedatei sind dieselbe Datei";
// Split after \xFC because the escape would also take the "b" and "e" that follow as hex digits.
const char* const kein_bericht = "Fehler: Ausgabedatei ist kein Bericht und wird nicht \xFC"
                                 "berschrieben";
const char* const belegt = "Fehler: Ausgabedatei wird gerade von einem anderen Lauf beschrieben";
const char* const oeffnen = "Fehler beim \xD6" // a hex escape would swallow the "ff"
                            "ffnen der Wertedatei";
const char* const schreiben = "Fehler beim Schreiben der Ausgabedatei";
const char* const lesen = "Fehler beim Lesen der Wertedatei";

} // namespace meldung

// The length comes from the view, so the text needs no closing NUL.
void zeige(std::string_view text)
{
    ausgabe_datei konsole(STDOUT_FILENO);
    konsole.schreibe(text.data(), text.size());
}

// text must not be null and must end in a NUL, since a std::string is built from it.
int melde(const char* text, int exitcode)
{
    // Joined first, so that frame and message go out in one call.
    zeige("\n\n" + std::string(text) + "\n");
    return exitcode;
}
