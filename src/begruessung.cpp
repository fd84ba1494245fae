// SPDX-License-Identifier: MIT
#include "begruessung.h"

#include <fstream>
#include <iostream>

namespace {

const float versionsnummer = 0.1F;

// Directly behind the version number, without a blank.
const char* const danksagung = "2005, ein Sieb f\xFCr die Protokolle von Durchflussz\xE4hlern";

const char* const demo_name = "werte.sample";

// clang-format off
const char* const demo_zeilen[] = {
    "#Die Formatierung MUSS EXAKT beachtet werden!!",
    "     16/11/2005           15:25:31            0004.718",
    "     16/11/2005           15:46:16            0004.732",
    "     16/11/2005           15:46:17            0004.774",
    "     16/11/2005           15:46:19            0004.858",
    "     16/11/2005           15:46:20            0004.914",
    "     16/11/2005           15:46:21            0004.956",
    "     16/11/2005           15:46:22            0004.998",
    "     16/11/2005           15:46:23            0005.026",
    "     16/11/2005           15:48:58            0005.040",
};
// clang-format on

// The two line feeds inside are characters of the text, not line ends, and
// are not flushed. The semicolon form it names is not what the parser reads;
// the demo file shows the layout that is read.
const char* const syntax_text = "Syntax : wertsieb 'Datei welche die Werte enth\xE4lt' 'Ausgabedatei'\n\n"
                                "wertsieb erwartet als Eingabeformat eine ASCII-Datei im Format "
                                "'11/16/2005;03:25:31 PM;4.718', also DATUM;UHRZEIT;WERT";

} // namespace

int begruessung::startmeldung(int cmdPA)
{
    version = versionsnummer;
    std::cout << std::endl << "wertsieb " << version << danksagung << std::endl;

    // Binary, so that a line end is one line feed on every system.
    std::ofstream demo(demo_name, std::ios::binary);
    if (!demo) {
        std::cout << std::endl << "Fehler beim erstellen der Demo-Eingangswertedatei !" << std::endl << std::endl;
        return 3;
    }
    for (const char* demo_zeile : demo_zeilen) {
        demo << demo_zeile << std::endl;
    }
    demo.close();

    if (cmdPA == 3) {
        return 0;
    }
    std::cout << std::endl << syntax_text << std::endl << std::endl;
    return 4;
}
