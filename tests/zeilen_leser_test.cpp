// SPDX-License-Identifier: MIT
// The block reader against std::istream::getline into a 1024-byte buffer,
// followed, after a line too long for it, by the skip of the rest of that
// line: after every read the same buffer bytes and the same states.

#include "betriebssystem.h"
#include "verzeichnis.h"
#include "zeilen_leser.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The reference: a file stream's getline, and the skip of an over-long rest.
void lies_mit_stream(std::ifstream& stream, char* zeile)
{
    stream.getline(zeile, 1024);
    if (stream.fail() && !stream.eof() && !stream.bad()) {
        stream.clear();
        stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
}

// With `vorab`, ist_lesbar() before every read: as before the first one,
// where the program calls it, it reads ahead only into an empty buffer.
void vergleiche(const fs::path& pfad, std::size_t blockgroesse, const std::string& name, bool vorab = false)
{
    std::ifstream stream(pfad, std::ios::binary);
    const std::string datei = pfad.string();
    zeilen_leser leser(als_dateiname(datei.c_str()), blockgroesse);
    ASSERT_TRUE(leser.ist_offen());

    // Both buffers start with the same garbage, so that leftovers show.
    char erwartet[1024];
    char gelesen[1024];
    std::memset(erwartet, 0x5A, sizeof erwartet);
    std::memset(gelesen, 0x5A, sizeof gelesen);

    for (int lesung = 0;; ++lesung) {
        const bool war_fehlgeschlagen = stream.fail();
        lies_mit_stream(stream, erwartet);
        if (vorab) {
            ASSERT_EQ(leser.ist_lesbar(), !leser.bad()) << name << ", block " << blockgroesse << ", read " << lesung;
        }
        leser.lies_zeile(gelesen, sizeof gelesen);
        ASSERT_EQ(std::memcmp(erwartet, gelesen, sizeof erwartet), 0)
            << name << ", block " << blockgroesse << ", read " << lesung;
        ASSERT_EQ(leser.eof(), stream.eof()) << name << ", block " << blockgroesse << ", read " << lesung;
        ASSERT_EQ(leser.fail(), stream.fail()) << name << ", block " << blockgroesse << ", read " << lesung;
        ASSERT_EQ(leser.bad(), stream.bad()) << name << ", block " << blockgroesse << ", read " << lesung;
        if (war_fehlgeschlagen) {
            break; // one read after the failure, to compare that too
        }
    }
}

void vergleiche_text(const std::string& text, const std::string& name)
{
    Verzeichnis verzeichnis;
    const fs::path pfad = verzeichnis.pfad() / "log";
    std::ofstream(pfad, std::ios::binary) << text;
    for (const std::size_t blockgroesse : {1, 2, 3, 7, 1023, 1024, 1025, 4096, 65536}) {
        vergleiche(pfad, blockgroesse, name);
        vergleiche(pfad, blockgroesse, name + ", ist_lesbar before every read", true);
    }
}

std::string zeile_aus(std::mt19937& zufall, std::size_t laenge)
{
    const std::string zeichen = std::string("abc 09:./\r\0\xE4\xFF", 14);
    std::string zeile(laenge, ' ');
    for (char& c : zeile) {
        c = zeichen[zufall() % zeichen.size()];
    }
    return zeile;
}

TEST(ZeilenLeser, MalformedInputs)
{
    const std::string satz = "     16/11/2005           15:25:31            0004.718";
    const struct {
        const char* name;
        std::string text;
    } faelle[] = {
        {"empty", ""},
        {"line_feeds_only", "\n\n\n"},
        {"no_final_line_feed", satz + "\n" + satz},
        {"crlf", satz + "\r\n" + satz + "\r\n"},
        {"nul_bytes", std::string("ab\0cd\n\0\n", 8)},
        {"short_after_long", satz + "\n\n" + "12345\n"},
        {"1022", std::string(1022, 'a') + "\nx\n"},
        {"1023", std::string(1023, 'a') + "\nx\n"},
        {"1024", std::string(1024, 'a') + "\nx\n"},
        {"1025", std::string(1025, 'a') + "\nx\n"},
        {"1023_at_end", std::string(1023, 'a')},
        {"1024_at_end", std::string(1024, 'a')},
        {"1025_at_end", std::string(1025, 'a')},
        {"3000_then_short", std::string(3000, 'a') + "\nx"},
        {"long_lines_only", std::string(5000, 'b') + "\n" + std::string(1024, 'c') + "\n" + std::string(2047, 'd')},
        {"1023_then_empty", std::string(1023, 'a') + "\n\n"},
    };
    for (const auto& fall : faelle) {
        vergleiche_text(fall.text, fall.name);
    }
}

TEST(ZeilenLeser, RandomInputs)
{
    std::mt19937 zufall(1116);
    const std::size_t laengen[] = {0, 1, 2, 50, 53, 54, 55, 1021, 1022, 1023, 1024, 1025, 1026, 2046, 2047, 2048, 3000};
    for (int runde = 0; runde < 40; ++runde) {
        std::string text;
        const int zeilen = static_cast<int>(zufall() % 12);
        for (int i = 0; i < zeilen; ++i) {
            text += zeile_aus(zufall, laengen[zufall() % std::size(laengen)]);
            if (i + 1 < zeilen || zufall() % 2 == 0) {
                text += '\n';
            }
        }
        vergleiche_text(text, "random " + std::to_string(runde));
    }
}

// A log that grows after its end was read, as one the meter still writes:
// like the stream, the reader reads nothing more once it has met the end,
// neither after a last line without a line feed nor after an empty read.
TEST(ZeilenLeser, NothingReadAfterTheEnd)
{
    for (const std::string anfang : {"a\nb", "a\n"}) {
        Verzeichnis verzeichnis;
        const fs::path pfad = verzeichnis.pfad() / "log";
        std::ofstream(pfad, std::ios::binary) << anfang;
        std::ifstream stream(pfad, std::ios::binary);
        const std::string datei = pfad.string();
        zeilen_leser leser(als_dateiname(datei.c_str()));
        char erwartet[1024];
        char gelesen[1024];
        std::memset(erwartet, 0x5A, sizeof erwartet);
        std::memset(gelesen, 0x5A, sizeof gelesen);
        for (int lesung = 0; lesung < 4; ++lesung) {
            if (leser.eof()) {
                std::ofstream(pfad, std::ios::binary | std::ios::app) << "\nneu\n";
            }
            lies_mit_stream(stream, erwartet);
            leser.lies_zeile(gelesen, sizeof gelesen);
            ASSERT_EQ(std::memcmp(erwartet, gelesen, sizeof erwartet), 0) << anfang << ", read " << lesung;
            ASSERT_EQ(leser.eof(), stream.eof()) << anfang << ", read " << lesung;
            ASSERT_EQ(leser.fail(), stream.fail()) << anfang << ", read " << lesung;
        }
    }
}

// Linux opens a directory and fails on the first read; Windows does not open
// it, and the reader makes that the same read error.
TEST(ZeilenLeser, DirectoryIsAReadError)
{
    Verzeichnis verzeichnis;
#ifndef _WIN32
    vergleiche(verzeichnis.pfad(), zeilen_leser::standard_block, "directory");
#endif
    const std::string name = verzeichnis.pfad().string();
    zeilen_leser leser(als_dateiname(name.c_str()));
    EXPECT_TRUE(leser.ist_offen());
    char zeile[1024];
    leser.lies_zeile(zeile, sizeof zeile);
    EXPECT_TRUE(leser.bad());
    EXPECT_TRUE(leser.fail());
}

TEST(ZeilenLeser, MissingFileIsNotOpen)
{
    Verzeichnis verzeichnis;
    const std::string name = (verzeichnis.pfad() / "fehlt").string();
    EXPECT_FALSE(zeilen_leser(als_dateiname(name.c_str())).ist_offen());
}

#ifndef _WIN32
// The reader gives its descriptor back, and only once: closed after the
// destructor, closed after schliesse(), and a file opened after schliesse()
// under the same number stays open when the reader goes.
TEST(ZeilenLeser, ClosesItsDescriptorOnce)
{
    Verzeichnis verzeichnis;
    const std::string name = (verzeichnis.pfad() / "log").string();
    std::ofstream(name) << "x\n";
    for (const bool mit_schliesse : {false, true}) {
        const char* const fall = mit_schliesse ? "schliesse" : "destructor";
        int deskriptor = -1;
        int danach = -1;
        {
            zeilen_leser leser(als_dateiname(name.c_str()));
            deskriptor = leser.deskriptor();
            ASSERT_GE(deskriptor, 0) << fall;
            if (mit_schliesse) {
                leser.schliesse();
                EXPECT_FALSE(leser.ist_offen()) << fall;
                EXPECT_EQ(::fcntl(deskriptor, F_GETFD), -1) << fall;
                // The lowest free number: the one just given back.
                danach = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
                ASSERT_EQ(danach, deskriptor) << fall;
            }
        }
        if (mit_schliesse) {
            EXPECT_NE(::fcntl(danach, F_GETFD), -1) << "closed twice";
            ::close(danach);
        } else {
            EXPECT_EQ(::fcntl(deskriptor, F_GETFD), -1) << fall;
        }
    }
}
#endif

} // namespace
