// SPDX-License-Identifier: MIT
// One report at a time: a report file that one run holds cannot be taken by
// a second, and it stays readable to others, and to the run's own check,
// while it grows. A file of the program's own is refused under a second
// name, and refused whole. On every system, Windows under Wine included.

#include "ausgabe_datei.h"
#include "betriebssystem.h"
#include "verzeichnis.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string lies(const std::filesystem::path& pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

const std::string zeile = "Zeit : 15:25:31 Durchfluss :4.718 Differenz : 4.718\n";

TEST(AusgabeDatei, OneRunAtATime)
{
    Verzeichnis platz;
    const std::string name = (platz.pfad() / "bericht.txt").string();
    std::ofstream(name, std::ios::binary) << zeile;
    const dateiname bericht = als_dateiname(name.c_str());

    ausgabe_datei erster(bericht);
    ASSERT_TRUE(erster.ist_offen());
    ASSERT_TRUE(erster.sperre());
    // The run's own check reads the old report while the run holds it.
    EXPECT_TRUE(erster.darf_ersetzt_werden());
    ASSERT_TRUE(erster.leere());
    erster.schreibe(zeile.data(), zeile.size());

    {
        ausgabe_datei zweiter(bericht);
        ASSERT_TRUE(zweiter.ist_offen());
        EXPECT_FALSE(zweiter.sperre());
    }
    // Others read what has been written so far.
    EXPECT_EQ(lies(name), zeile);
    erster.schreibe(zeile.data(), zeile.size());
    EXPECT_EQ(lies(name), zeile + zeile);
    erster.schliesse();
    EXPECT_FALSE(erster.fehler());

    // Once the first run has closed it, the next may take it.
    ausgabe_datei dritter(bericht);
    ASSERT_TRUE(dritter.ist_offen());
    EXPECT_TRUE(dritter.sperre());
}

// The lowest descriptor free now: the one the next open takes.
int naechster_freier(const std::string& datei)
{
    const int deskriptor = ::open(datei.c_str(), O_RDONLY);
    ::close(deskriptor);
    return deskriptor;
}

// A file of its own, such as the demo file, with a second name is not
// opened for the run, its descriptor is given back, and it is left as it was;
// also where the refused open took descriptor 0 (standard input closed).
TEST(AusgabeDatei, OwnFileWithASecondNameRefusedWhole)
{
    Verzeichnis platz;
    const std::string name = (platz.pfad() / "werte.sample").string();
    std::ofstream(name, std::ios::binary) << "fremd\n";
    std::filesystem::create_hard_link(name, platz.pfad() / "zweitname");
    const dateiname eigene = als_dateiname(name.c_str());

    const int frei = naechster_freier(name);
    {
        ausgabe_datei demo(eigene, ausgabe_datei::art::eigene_datei);
        EXPECT_FALSE(demo.ist_offen());
        EXPECT_EQ(naechster_freier(name), frei) << "the refused file's descriptor is still open";
    }
    EXPECT_EQ(lies(name), "fremd\n");
#if !defined(_WIN32) && !defined(WERTSIEB_EMULIERT)
    const pid_t kind = fork();
    if (kind == 0) {
        ::close(STDIN_FILENO);
        const ausgabe_datei demo(eigene, ausgabe_datei::art::eigene_datei);
        _exit(demo.ist_offen() ? 1 : naechster_freier(name) == STDIN_FILENO ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "on descriptor 0: 1: opened all the same, 2: not given back";
#endif
}

#ifndef _WIN32
// A named pipe is no file of its own, also while someone reads it: the demo
// lines would go to the reader.
TEST(AusgabeDatei, OwnFileThatIsAPipeWithAReaderRefused)
{
    Verzeichnis platz;
    const std::string name = (platz.pfad() / "werte.sample").string();
    ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    const int leser = ::open(name.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leser, 0);
    const ausgabe_datei demo(als_dateiname(name.c_str()), ausgabe_datei::art::eigene_datei);
    EXPECT_FALSE(demo.ist_offen());
    ::close(leser);
}
#endif

// A report file gives its descriptor back when it is closed and when it goes,
// and only once; also on descriptor 0 (standard input closed).
TEST(AusgabeDatei, GivesItsDescriptorBack)
{
    Verzeichnis platz;
    const std::string name = (platz.pfad() / "bericht.txt").string();
    std::ofstream(name, std::ios::binary) << zeile;
    const dateiname bericht = als_dateiname(name.c_str());
    const int frei = naechster_freier(name);
    for (const bool mit_schliesse : {false, true}) {
        int danach = -1;
        {
            ausgabe_datei datei(bericht);
            ASSERT_TRUE(datei.ist_offen());
            if (mit_schliesse) {
                datei.schliesse();
                EXPECT_FALSE(datei.fehler());
                // The number just given back, taken by another file.
                danach = ::open(name.c_str(), O_RDONLY);
                EXPECT_EQ(danach, frei) << "schliesse";
            }
        }
        if (mit_schliesse) {
            EXPECT_NE(::lseek(danach, 0, SEEK_CUR), -1) << "closed twice: the other file's descriptor is gone";
            ::close(danach);
        }
        EXPECT_EQ(naechster_freier(name), frei) << (mit_schliesse ? "schliesse, then the destructor" : "destructor");
    }
#if !defined(_WIN32) && !defined(WERTSIEB_EMULIERT)
    const pid_t kind = fork();
    if (kind == 0) {
        ::close(STDIN_FILENO);
        {
            const ausgabe_datei datei(bericht);
            if (!datei.ist_offen()) {
                _exit(3);
            }
        }
        if (naechster_freier(name) != STDIN_FILENO) {
            _exit(1);
        }
        ausgabe_datei datei(bericht);
        datei.schliesse();
        _exit(naechster_freier(name) == STDIN_FILENO ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "on descriptor 0: 1: kept by the destructor, 2: kept by schliesse, 3: not opened";
#endif
}

} // namespace
