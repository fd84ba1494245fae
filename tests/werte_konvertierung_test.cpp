// SPDX-License-Identifier: MIT
#include "werte_konvertierung.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

const std::string demo_satz = "     16/11/2005           15:25:31            0004.718";
const std::string kopfzeile = "#Die Formatierung MUSS EXAKT beachtet werden!!";

struct Satzfall {
    const char* name;
    std::string vorher; // the line read before, whose bytes may remain behind the NUL
    std::string zeile;
    int tag, monat, jahr, stunde, minute, sekunde, liter_vork, liter_nachk;
    float durchfluss;
};

// The demo record with the characters from position `ab` on replaced.
std::string demo_mit(std::size_t ab, const std::string& teil)
{
    return demo_satz.substr(0, ab) + teil +
           (ab + teil.size() < demo_satz.size() ? demo_satz.substr(ab + teil.size()) : "");
}

// clang-format off
const Satzfall satzfaelle[] = {
    {"demo_record", "", demo_satz, 16, 11, 2005, 15, 25, 31, 4, 718, 4.718F},
    {"heading_alone", "", kopfzeile, 0, 0, 0, 0, 0, 0, 0, 0, 0.0F},
    {"heading_after_record", demo_satz, kopfzeile, 0, 0, 0, 0, 0, 0, 0, 718, 0.718F},
    {"one_decimal_is_thousandths", "", demo_satz.substr(0, 46) + "0004.7", 16, 11, 2005, 15, 25, 31, 4, 7, 4.007F},
    {"cut_after_integer_keeps_old_decimals", demo_satz,
     "     17/12/2006           16:26:32            0005", 17, 12, 2006, 16, 26, 32, 5, 718, 5.718F},
    {"ending_with_point_has_no_decimals", demo_satz,
     "     17/12/2006           16:26:32            0005.", 17, 12, 2006, 16, 26, 32, 5, 0, 5.0F},
    {"blank_sign_colon_letters", "", demo_mit(5, " 7/-1/1:ab"), 7, -1, 1, 15, 25, 31, 4, 718, 4.718F},
    {"plus_and_tab", "", demo_mit(26, "+5:\t6:12"), 16, 11, 2005, 5, 6, 12, 4, 718, 4.718F},
    {"year_with_blanks_and_sign", "", demo_mit(11, "  -7"), 16, 11, -7, 15, 25, 31, 4, 718, 4.718F},
    {"double_sign_and_high_bytes", "", demo_mit(11, "+-12").substr(0, 26) + "\xE4" "5:\xA0" "6:5x", 16, 11, 0, 0, 0, 5, 0, 0, 0.0F},
    {"one_digit_hour_shifts_columns", "", "     16/11/2005           9:15:27            0004.718", 16, 11, 2005, 9, 5, 7, 4, 18, 4.018F},
    {"negative_reading", "", demo_mit(46, "-999.-99"), 16, 11, 2005, 15, 25, 31, -999, -99, -999.099F},
    {"nul_inside_fields", "", demo_mit(29, std::string("1\0:\0" "5", 5)), 16, 11, 2005, 15, 1, 0, 4, 718, 4.718F},
    {"short_line_reads_zeros_behind", "", "     01/02", 1, 2, 0, 0, 0, 0, 0, 0, 0.0F},
    // Digits where separators and blanks belong are never read.
    {"digits_between_the_fields", "", "123456789012345678901234567890123456789012345678901234", 67, 90, 2345, 78, 1, 34,
     7890, 234, 7890.234F},
};
// clang-format on

void PrintTo(const Satzfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Satz : public testing::TestWithParam<Satzfall> {};

TEST_P(Satz, FieldsAndReading)
{
    const Satzfall& fall = GetParam();
    // The line buffer as the run leaves it: zeros at start, then each line
    // written from position 0 with its NUL, older bytes behind.
    char zeile[1024] = {};
    std::memcpy(zeile, fall.vorher.data(), fall.vorher.size());
    std::memcpy(zeile, fall.zeile.data(), fall.zeile.size());
    zeile[fall.zeile.size()] = '\0';
    char vorher[1024];
    std::memcpy(vorher, zeile, sizeof zeile);

    werte_konvertierung satz;
    const float ergebnis = satz.einzelwerte(zeile);

    EXPECT_EQ(satz.tag, fall.tag);
    EXPECT_EQ(satz.monat, fall.monat);
    EXPECT_EQ(satz.jahr, fall.jahr);
    EXPECT_EQ(satz.stunde, fall.stunde);
    EXPECT_EQ(satz.minute, fall.minute);
    EXPECT_EQ(satz.sekunde, fall.sekunde);
    EXPECT_EQ(satz.liter_vork, fall.liter_vork);
    EXPECT_EQ(satz.liter_nachk, fall.liter_nachk);
    EXPECT_EQ(satz.durchfluss, fall.durchfluss);
    EXPECT_EQ(ergebnis, fall.durchfluss);
    EXPECT_EQ(satz.merker1, static_cast<float>(fall.liter_nachk / 1000.0));
    EXPECT_EQ(std::memcmp(vorher, zeile, sizeof zeile), 0) << "the parser must not write to the buffer";

    werte_konvertierung nochmal;
    EXPECT_EQ(nochmal.einzelwerte(zeile), ergebnis);
    EXPECT_EQ(nochmal.sekunde, satz.sekunde);
}

INSTANTIATE_TEST_SUITE_P(Tabelle, Satz, testing::ValuesIn(satzfaelle),
                         [](const testing::TestParamInfo<Satzfall>& info) { return std::string(info.param.name); });

// Only positions 5 to 53 of the line are read, whatever lies around them:
// each record amid digits, before the line and behind its NUL.
TEST(Einzelwerte, NothingReadOutsideItsPositions)
{
    for (const Satzfall& fall : satzfaelle) {
        if (!fall.vorher.empty() || fall.zeile.size() < 54) {
            continue; // their bytes behind the NUL are part of the case
        }
        char puffer[1024 + 128];
        std::memset(puffer, '9', sizeof puffer);
        char* const zeile = puffer + 64;
        std::memcpy(zeile, fall.zeile.data(), fall.zeile.size());
        zeile[fall.zeile.size()] = '\0';
        werte_konvertierung satz;
        EXPECT_EQ(satz.einzelwerte(zeile), fall.durchfluss) << fall.name;
        EXPECT_EQ(satz.tag, fall.tag) << fall.name;
        EXPECT_EQ(satz.monat, fall.monat) << fall.name;
        EXPECT_EQ(satz.jahr, fall.jahr) << fall.name;
        EXPECT_EQ(satz.stunde, fall.stunde) << fall.name;
        EXPECT_EQ(satz.minute, fall.minute) << fall.name;
        EXPECT_EQ(satz.sekunde, fall.sekunde) << fall.name;
        EXPECT_EQ(satz.liter_vork, fall.liter_vork) << fall.name;
        EXPECT_EQ(satz.liter_nachk, fall.liter_nachk) << fall.name;
    }
}

} // namespace

namespace {

int atoi_auf(const unsigned char* feld, std::size_t laenge)
{
    char text[8] = {};
    std::memcpy(text, feld, laenge);
    return std::atoi(text);
}

int feldwert_auf(const unsigned char* feld, std::size_t laenge)
{
    return werte_konvertierung::feldwert({reinterpret_cast<const char*>(feld), laenge});
}

TEST(Feldwert, EqualsAtoiOnEveryTwoAndThreeByteField)
{
    unsigned char feld[3];
    for (unsigned wert = 0; wert < (1U << 24); ++wert) {
        feld[0] = static_cast<unsigned char>(wert);
        feld[1] = static_cast<unsigned char>(wert >> 8);
        feld[2] = static_cast<unsigned char>(wert >> 16);
        ASSERT_EQ(feldwert_auf(feld, 3), atoi_auf(feld, 3)) << wert;
        if (wert < (1U << 16)) {
            ASSERT_EQ(feldwert_auf(feld, 2), atoi_auf(feld, 2)) << wert;
        }
    }
}

TEST(Feldwert, EqualsAtoiOnRandomFourByteFields)
{
    // Half the bytes from the characters that matter to the conversion, half
    // from all 256, so that signs, blanks and digits meet in every order.
    const std::string wichtig = std::string(" \t\n\v\f\r+-0123456789\0\x80\xA0\xFF", 22);
    std::mt19937 zufall(20051116);
    unsigned char feld[4];
    for (int runde = 0; runde < 4000000; ++runde) {
        for (unsigned char& zeichen : feld) {
            const auto wahl = zufall();
            zeichen = (wahl & 1U) != 0 ? static_cast<unsigned char>(wichtig[(wahl >> 1) % wichtig.size()])
                                       : static_cast<unsigned char>(wahl >> 8);
        }
        ASSERT_EQ(feldwert_auf(feld, 4), atoi_auf(feld, 4))
            << int(feld[0]) << ' ' << int(feld[1]) << ' ' << int(feld[2]) << ' ' << int(feld[3]);
    }
}

} // namespace

namespace {

// Records as a meter writes them, and records with odd bytes anywhere: every
// field equals atoi on a copy of its characters, the reading the sum of the
// two parts formed in double.
TEST(Einzelwerte, EqualsAtoiOnRandomRecords)
{
    const std::string wichtig = std::string(" \t+-0123456789:/.\0\x80\xFF", 20);
    std::mt19937 zufall(1611);
    char zeile[1024];
    for (char& zeichen : zeile) {
        zeichen = static_cast<char>(zufall());
    }
    for (int runde = 0; runde < 3000000; ++runde) {
        std::memcpy(zeile, demo_satz.c_str(), demo_satz.size() + 1);
        for (const std::size_t stelle :
             {5, 6, 8, 9, 11, 12, 13, 14, 26, 27, 29, 30, 32, 33, 46, 47, 48, 49, 51, 52, 53}) {
            zeile[stelle] = static_cast<char>('0' + zufall() % 10);
        }
        // A quarter of the records get odd bytes, anywhere from 0 to 55.
        if (zufall() % 4 == 0) {
            for (unsigned stoerungen = 1 + zufall() % 3; stoerungen > 0; --stoerungen) {
                const auto wahl = zufall();
                zeile[wahl % 56] =
                    (wahl & 0x100U) != 0 ? wichtig[(wahl >> 9) % wichtig.size()] : static_cast<char>(wahl >> 9);
            }
        }
        auto atoi_feld = [&zeile](std::size_t anfang, std::size_t breite) {
            char text[5] = {};
            std::memcpy(text, zeile + anfang, breite);
            return std::atoi(text);
        };
        werte_konvertierung satz;
        const float ergebnis = satz.einzelwerte(zeile);
        ASSERT_EQ(satz.tag, atoi_feld(5, 2)) << runde;
        ASSERT_EQ(satz.monat, atoi_feld(8, 2)) << runde;
        ASSERT_EQ(satz.jahr, atoi_feld(11, 4)) << runde;
        ASSERT_EQ(satz.stunde, atoi_feld(26, 2)) << runde;
        ASSERT_EQ(satz.minute, atoi_feld(29, 2)) << runde;
        ASSERT_EQ(satz.sekunde, atoi_feld(32, 2)) << runde;
        ASSERT_EQ(satz.liter_vork, atoi_feld(46, 4)) << runde;
        ASSERT_EQ(satz.liter_nachk, atoi_feld(51, 3)) << runde;
        ASSERT_EQ(ergebnis, static_cast<float>(satz.liter_vork + satz.liter_nachk / 1000.0)) << runde;
        ASSERT_EQ(satz.merker1, static_cast<float>(satz.liter_nachk / 1000.0)) << runde;
    }
}

} // namespace

namespace {

struct Feld {
    const char* name;
    std::size_t anfang;
    std::size_t breite;
    int werte_konvertierung::*wert;
};

// clang-format off
const Feld felder[] = {
    {"tag", 5, 2, &werte_konvertierung::tag},
    {"monat", 8, 2, &werte_konvertierung::monat},
    {"jahr", 11, 4, &werte_konvertierung::jahr},
    {"stunde", 26, 2, &werte_konvertierung::stunde},
    {"minute", 29, 2, &werte_konvertierung::minute},
    {"sekunde", 32, 2, &werte_konvertierung::sekunde},
    {"liter_vork", 46, 4, &werte_konvertierung::liter_vork},
    {"liter_nachk", 51, 3, &werte_konvertierung::liter_nachk},
};
// clang-format on

// Every field of the parsed line against atoi on a copy of its characters.
void pruefe_gegen_atoi(const char* zeile, const std::string& fall)
{
    werte_konvertierung satz;
    const float ergebnis = satz.einzelwerte(const_cast<char*>(zeile));
    for (const Feld& feld : felder) {
        char text[5] = {};
        std::memcpy(text, zeile + feld.anfang, feld.breite);
        ASSERT_EQ(satz.*feld.wert, std::atoi(text)) << fall << ", field " << feld.name;
    }
    ASSERT_EQ(ergebnis, static_cast<float>(satz.liter_vork + satz.liter_nachk / 1000.0)) << fall;
}

// Every byte that is no digit, of those beside the digits in the code table
// (0x00-0x2F, 0x3A-0x40) and above them (0x80-0xFF): at the first, a middle
// and the last place of each field of an otherwise all-digit record (which
// the fast way must refuse), of one whose day is already no number (the
// general way), and in every field byte at once.
TEST(Einzelwerte, EveryByteBesideTheDigitsInEveryField)
{
    std::string bytes;
    for (int byte = 0x00; byte <= 0xFF; ++byte) {
        if (byte <= 0x2F || (byte >= 0x3A && byte <= 0x40) || byte >= 0x80) {
            bytes += static_cast<char>(byte);
        }
    }
    const std::string allgemein = demo_mit(5, " ");
    char zeile[1024] = {};
    for (const char byte : bytes) {
        const std::string name = "byte " + std::to_string(static_cast<unsigned char>(byte));
        for (const std::string* grund : {&demo_satz, &allgemein}) {
            const std::string weg = grund == &demo_satz ? "fast" : "general";
            for (const Feld& feld : felder) {
                for (const std::size_t stelle : {std::size_t{0}, feld.breite / 2, feld.breite - 1}) {
                    std::memcpy(zeile, grund->c_str(), grund->size() + 1);
                    zeile[feld.anfang + stelle] = byte;
                    pruefe_gegen_atoi(zeile, name + " at " + std::to_string(stelle) + " of " + feld.name + ", " + weg +
                                                 " way");
                }
            }
        }
        std::memcpy(zeile, demo_satz.c_str(), demo_satz.size() + 1);
        for (const Feld& feld : felder) {
            std::memset(zeile + feld.anfang, byte, feld.breite);
        }
        pruefe_gegen_atoi(zeile, name + " in every field byte");
    }
}

// A field of blanks only, with a sign and digits right behind it: the sign
// belongs to what follows, and the field is 0.
TEST(Einzelwerte, SignBehindABlankFieldIsNotItsOwn)
{
    for (const Feld& feld : felder) {
        for (const char vorzeichen : {'+', '-'}) {
            char zeile[1024] = {};
            std::memcpy(zeile, demo_satz.c_str(), demo_satz.size() + 1);
            std::memset(zeile + feld.anfang, ' ', feld.breite);
            zeile[feld.anfang + feld.breite] = vorzeichen;
            zeile[feld.anfang + feld.breite + 1] = '7';
            pruefe_gegen_atoi(zeile, std::string(feld.name) + " blank, then " + vorzeichen);
        }
    }
}

} // namespace
