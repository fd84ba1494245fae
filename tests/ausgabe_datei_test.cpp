// SPDX-License-Identifier: MIT
// One report at a time: a report file that one run holds cannot be taken by
// a second, and it stays readable to others, and to the run's own check,
// while it grows. On every system, Windows under Wine included.

#include "ausgabe_datei.h"
#include "betriebssystem.h"
#include "verzeichnis.h"

#include <gtest/gtest.h>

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

} // namespace
