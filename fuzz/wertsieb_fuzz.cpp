// SPDX-License-Identifier: MIT
// Drives the whole line loop of the program on arbitrary bytes: the log is
// read block by block into the reused line buffer, parsed, thinned and
// reported into two files in memory. Besides finding crashes it checks that
//   - every report line has the report line's form,
//   - the output file holds exactly the console's report lines,
//   - the report equals the one worked out the plain way, so no line is
//     reported whose time did not advance by the rule, and none is missed.

#include "ausgabe_datei.h"
#include "betriebssystem.h"
#include "referenz.h"
#include "werte_sieb.h"
#include "zeilen_leser.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void pruefe(bool bedingung, const char* was)
{
    if (!bedingung) {
        std::fprintf(stderr, "wertsieb_fuzz: %s\n", was);
        std::abort();
    }
}

int speicherdatei(const char* name, const std::uint8_t* daten, std::size_t groesse)
{
    const int fd = memfd_create(name, MFD_CLOEXEC);
    pruefe(fd >= 0, "memfd_create");
    pruefe(groesse == 0 || write(fd, daten, groesse) == static_cast<ssize_t>(groesse), "write");
    return fd;
}

std::string inhalt(int fd)
{
    std::string text;
    char stueck[4096];
    ssize_t gelesen = 0;
    lseek(fd, 0, SEEK_SET);
    while ((gelesen = read(fd, stueck, sizeof stueck)) > 0) {
        text.append(stueck, static_cast<std::size_t>(gelesen));
    }
    return text;
}

bool lies_zahl(const char*& zeichen, bool mit_nachkomma)
{
    const char* anfang = zeichen;
    if (*zeichen == '-') {
        ++zeichen;
    }
    const char* ziffern = zeichen;
    while (*zeichen >= '0' && *zeichen <= '9') {
        ++zeichen;
    }
    if (zeichen == ziffern) {
        zeichen = anfang;
        return false;
    }
    if (!mit_nachkomma) {
        return true;
    }
    if (*zeichen == '.') {
        ++zeichen;
        while (*zeichen >= '0' && *zeichen <= '9') {
            ++zeichen;
        }
    }
    if (*zeichen == 'e') {
        ++zeichen;
        if (*zeichen != '+' && *zeichen != '-') {
            return false;
        }
        ++zeichen;
        while (*zeichen >= '0' && *zeichen <= '9') {
            ++zeichen;
        }
    }
    return true;
}

bool lies_text(const char*& zeichen, const char* text)
{
    const std::size_t laenge = std::strlen(text);
    if (std::strncmp(zeichen, text, laenge) != 0) {
        return false;
    }
    zeichen += laenge;
    return true;
}

// "Zeit : H:M:S Durchfluss :READING Differenz : DIFFERENCE" and a line feed.
bool ist_berichtszeile(const std::string& zeile)
{
    const char* zeichen = zeile.c_str();
    return lies_text(zeichen, "Zeit : ") && lies_zahl(zeichen, false) && lies_text(zeichen, ":") &&
           lies_zahl(zeichen, false) && lies_text(zeichen, ":") && lies_zahl(zeichen, false) &&
           lies_text(zeichen, " Durchfluss :") && lies_zahl(zeichen, true) && lies_text(zeichen, " Differenz : ") &&
           lies_zahl(zeichen, true) && lies_text(zeichen, "\n") && *zeichen == '\0';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse)
{
    // A fresh process starts with a zeroed line buffer.
    std::memset(zeile, 0, sizeof zeile);

    const int log = speicherdatei("log", daten, groesse);
    const int konsole_fd = speicherdatei("konsole", nullptr, 0);
    const int datei_fd = speicherdatei("ausgabe", nullptr, 0);
    const std::string pfad = "/proc/self/fd/" + std::to_string(log);
    // Small blocks too, so that lines cross block ends in every way.
    const std::size_t bloecke[] = {1, 7, 1024, zeilen_leser::standard_block};
    {
        zeilen_leser infile(als_dateiname(pfad.c_str()), bloecke[groesse % 4]);
        ausgabe_datei konsole(konsole_fd);
        ausgabe_datei outfile(datei_fd);
        pruefe(infile.ist_offen(), "open");
        werte_sieben(infile, konsole, outfile);
        pruefe(!infile.bad() && !konsole.fehler() && !outfile.fehler(), "read or write failed");
    }
    const std::string konsole = inhalt(konsole_fd);
    const std::string datei = inhalt(datei_fd);
    close(log);
    close(konsole_fd);
    close(datei_fd);

    pruefe(konsole == datei, "the output file differs from the console");
    std::size_t anfang = 0;
    while (anfang < konsole.size()) {
        const std::size_t ende = konsole.find('\n', anfang);
        pruefe(ende != std::string::npos, "report without line end");
        pruefe(ist_berichtszeile(konsole.substr(anfang, ende + 1 - anfang)), "malformed report line");
        anfang = ende + 1;
    }
    pruefe(konsole == referenz::berichte(std::string(reinterpret_cast<const char*>(daten), groesse)),
           "the report differs from the plain reckoning");
    return 0;
}
