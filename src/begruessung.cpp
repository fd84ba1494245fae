// SPDX-License-Identifier: MIT
#include "begruessung.h"

#include "ausgabe_datei.h"

#include <iostream>

namespace {

const float versionsnummer = 0.1F;

// Directly behind the version number, without a blank.
const char* const danksagung = "2005, ein Sieb f\xFCr die Protokolle von Durchflussz\xE4hlern";

const char* const demo_name = "werte.sample";

// clang-format off
const char demo_zeilen[] =
    "#Die Formatierung MUSS EXAKT beachtet werden!!\n"
    "     16/11/2005           15:25:31            0004.718\n"
    "     16/11/2005           15:46:16            0004.732\n"
    "     16/11/2005           15:46:17            0004.774\n"
    "     16/11/2005           15:46:19            0004.858\n"
    "     16/11/2005           15:46:20            0004.914\n"
    "     16/11/2005           15:46:21            0004.956\n"
    "     16/11/2005           15:46:22            0004.998\n"
    "     16/11/2005           15:46:23            0005.026\n"
    "     16/11/2005           15:48:58            0005.040\n";
// clang-format on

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
    const std::string_view text = begruessung::demo_text();
    demo.schreibe(text.data(), text.size());
    demo.schliesse();
    return !demo.fehler();
}

} // namespace

std::string_view begruessung::demo_text()
{
    return {demo_zeilen, sizeof demo_zeilen - 1};
}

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
