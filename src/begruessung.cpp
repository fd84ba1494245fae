// SPDX-License-Identifier: MIT
#include "begruessung.h"

#include "ausgabe_datei.h"
#include "demo_text.h"

#include <iostream>

namespace {

const float versionsnummer = 0.1F;

// Directly behind the version number, without a blank.
const char* const danksagung = "2005, ein Sieb f\xFCr die Protokolle von Durchflussz\xE4hlern";

const char* const demo_name = "werte.sample";

// The two line feeds inside are characters of the text, not line ends, and
// are not flushed. The semicolon form it names is not what the parser reads;
// the demo file shows the layout that is read.
const char* const syntax_text = "Syntax : wertsieb 'Datei welche die Werte enth\xE4lt' 'Ausgabedatei'\n\n"
                                "wertsieb erwartet als Eingabeformat eine ASCII-Datei im Format "
                                "'11/16/2005;03:25:31 PM;4.718', also DATUM;UHRZEIT;WERT";

// The demo file is written only as a regular file of its own: a link would
// carry the demo lines into another file, and a pipe would hold the start.
// An old demo file is emptied only once it is known to be one of these.
bool schreibe_demo()
{
    ausgabe_datei demo(demo_name, ausgabe_datei::art::eigene_datei);
    if (!demo.ist_offen() || !demo.leere()) {
        return false;
    }
    const std::string_view text = demo_text();
    demo.schreibe(text.data(), text.size());
    demo.schliesse();
    return !demo.fehler();
}

} // namespace

int begruessung::startmeldung(int cmdPA)
{
    version = versionsnummer;
    std::cout << std::endl << "wertsieb " << version << danksagung << std::endl;

    if (!schreibe_demo()) {
        std::cout << std::endl << "Fehler beim erstellen der Demo-Eingangswertedatei !" << std::endl << std::endl;
        return 3;
    }

    if (cmdPA == 3) {
        return 0;
    }
    std::cout << std::endl << syntax_text << std::endl << std::endl;
    return 4;
}
