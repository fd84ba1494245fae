// SPDX-License-Identifier: MIT
#include "begruessung.h"

#include "ausgabe_datei.h"
#include "berichtszeile.h"
#include "betriebssystem.h"
#include "demo_text.h"
#include "meldung.h"

#include <string>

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
// Its bytes go over the old ones, which are then cut behind them: an old
// demo file, as on every start but the first, stays as it is on the disk.
// A write that fails leaves a beginning of the demo, and the message.
bool schreibe_demo()
{
    ausgabe_datei demo(als_dateiname(demo_name), ausgabe_datei::art::eigene_datei);
    if (!demo.ist_offen()) {
        return false;
    }
    const std::string_view text = demo_text();
    demo.schreibe(text.data(), text.size());
    const bool abgeschnitten = demo.schneide_ab();
    demo.schliesse();
    return abgeschnitten && !demo.fehler();
}

// The stream's default notation of the version: six significant digits.
std::string banner(float version)
{
    char zahl[berichtszeile_max];
    const char* const ende = berichtszahl(zahl, version);
    const std::string_view nummer(zahl, static_cast<std::size_t>(ende - zahl));
    return "\nwertsieb " + std::string(nummer) + danksagung + "\n";
}

} // namespace

int begruessung::startmeldung(int cmdPA)
{
    version = versionsnummer;
    zeige(banner(version));

    if (!schreibe_demo()) {
        zeige("\nFehler beim erstellen der Demo-Eingangswertedatei !\n\n");
        return 3;
    }

    if (cmdPA == 3) {
        return 0;
    }
    zeige("\n" + std::string(syntax_text) + "\n\n");
    return 4;
}
