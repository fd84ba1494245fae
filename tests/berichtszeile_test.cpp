// SPDX-License-Identifier: MIT
// The report line's numbers against snprintf's "%.6g", on every reading the
// parser can produce, on random floats of every exponent, subnormals
// included, and on differences of random readings; the whole line against
// the snprintf format it replaces.

#include "berichtszeile.h"

#include "werte_konvertierung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// The widening to double is exact, so snprintf rounds the float's own value. The longest results,
// such as "-1.17549e-38", have 12 characters and fit easily.
std::string mit_snprintf(float wert)
{
    char text[32];
    const int laenge = std::snprintf(text, sizeof text, "%.6g", static_cast<double>(wert));
    return {text, static_cast<std::size_t>(laenge)};
}

std::string mit_berichtszahl(float wert)
{
    char text[32];
    // The text is cut at the returned end, not at a NUL. With the array filled beforehand, an end
    // set too far shows up as '#' characters in the comparison.
    std::memset(text, '#', sizeof text);
    const char* const ende = berichtszahl(text, wert);
    return {text, static_cast<std::size_t>(ende - text)};
}

// Compares one value; reports the first few differences of a test by value.
class Vergleich {
public:
    void pruefe(float wert)
    {
        ++geprueft_;
        const std::string erwartet = mit_snprintf(wert);
        const std::string gesehen = mit_berichtszahl(wert);
        // The counter moves only on a mismatch, since && stops before it otherwise. It goes on
        // counting after the tenth message, so the tests' final check sees the full number.
        if (gesehen != erwartet && ++abweichungen_ <= 10) {
            // The bits identify the value: neighbouring floats often share the same six digits.
            ADD_FAILURE() << "value with bits 0x" << std::hex << bits(wert) << std::dec << ": \"" << gesehen
                          << "\" instead of \"" << erwartet << "\"";
        }
    }
    long geprueft() const { return geprueft_; }
    long abweichungen() const { return abweichungen_; }

private:
    static std::uint32_t bits(float wert)
    {
        std::uint32_t muster = 0;
        std::memcpy(&muster, &wert, sizeof muster);
        return muster;
    }
    long geprueft_ = 0;
    long abweichungen_ = 0;
};

// The parser's reading: the integer part and the thousandths, each as atoi
// reads four and three characters, summed in double and rounded once.
float ablesung(int vork, int nachk)
{
    // A negative second part is subtracted: 4 and -99 give 4 - 0.099 = 3.901.
    return static_cast<float>(vork + nachk / 1000.0);
}

TEST(Berichtszahl, EveryReadingOfTheParser)
{
    Vergleich vergleich;
    // The bounds are what atoi can make of the widths: "-999" to "9999" from four characters,
    // "-99" to "999" from three.
    for (int vork = -999; vork <= 9999; ++vork) {
        for (int nachk = -99; nachk <= 999; ++nachk) {
            vergleich.pruefe(ablesung(vork, nachk));
        }
    }
    // 9999 + 999 + 1 = 10999 integer parts times 999 + 99 + 1 = 1099 thousandths, about 12 million
    // values.
    EXPECT_EQ(vergleich.geprueft(), 10999L * 1099L);
    EXPECT_EQ(vergleich.abweichungen(), 0);
}

TEST(Berichtszahl, RandomFloatsOfEveryExponent)
{
    // Uniform over the bit patterns: every exponent equally often, the
    // subnormals and both signs included; NaN and infinity are no reading.
    std::mt19937 zufall(20261213);
    Vergleich vergleich;
    while (vergleich.geprueft() < 10'000'000) {
        const std::uint32_t muster = zufall();
        // All eight exponent bits set means infinity or NaN. Skipped patterns are not counted, so
        // the loop draws until ten million values have been compared.
        if ((muster & 0x7F800000U) == 0x7F800000U) {
            continue;
        }
        float wert = 0;
        std::memcpy(&wert, &muster, sizeof wert);
        vergleich.pruefe(wert);
    }
    EXPECT_EQ(vergleich.abweichungen(), 0);
}

TEST(Berichtszahl, DifferencesOfRandomReadings)
{
    std::mt19937 zufall(54);
    std::uniform_int_distribution<int> vork(-999, 9999);
    std::uniform_int_distribution<int> nachk(-99, 999);
    Vergleich vergleich;
    std::uniform_int_distribution<int> schritt(0, 50);
    for (int i = 0; i < 2'000'000; ++i) {
        vergleich.pruefe(ablesung(vork(zufall), nachk(zufall)) - ablesung(vork(zufall), nachk(zufall)));
        // Neighbouring readings, as a meter gives them.
        const int liter = vork(zufall);
        // The remainder lies between -99 and 949, so adding a step of at most 50 stays within the
        // 999 that three characters can hold.
        const int tausendstel = nachk(zufall) % 950;
        // Subtracting close readings cancels the leading digits and brings the float's rounding
        // error into the six printed ones: 4.732 - 4.718 gives 0.0139999, not 0.014.
        vergleich.pruefe(ablesung(liter, tausendstel + schritt(zufall)) - ablesung(liter, tausendstel));
    }
    EXPECT_EQ(vergleich.abweichungen(), 0);
}

TEST(Berichtszahl, WhereTheNotationChanges)
{
    Vergleich vergleich;
    // "%.6g" uses an exponent below 1e-4 and from 1e6 on, judged after rounding: 999999.4 prints
    // as 999999, but 999999.5 as 1e+06. 123456.5 is an exact tie at the sixth digit.
    const float grenzen[] = {0.0F,
                             1e-4F,
                             9.999995e-5F,
                             1e6F,
                             999999.5F,
                             999999.4F,
                             1e-5F,
                             123456.5F,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::min(),
                             std::numeric_limits<float>::denorm_min(),
                             0.0139999F,
                             4.718F};
    for (const float grenze : grenzen) {
        float wert = grenze;
        for (int schritt = 0; schritt < 50; ++schritt) {
            vergleich.pruefe(wert);
            vergleich.pruefe(-wert);
            // From the largest float the next step is infinity, where nextafter stays, so
            // berichtszahl must match snprintf for both infinities too.
            wert = std::nextafter(wert, std::numeric_limits<float>::infinity());
        }
        wert = grenze;
        for (int schritt = 0; schritt < 50; ++schritt) {
            vergleich.pruefe(wert);
            // Once at zero the value stays there, so the starts at 0 and at the smallest subnormal
            // repeat the check of zero.
            wert = std::nextafter(wert, 0.0F);
        }
    }
    // A literal here, so the sign of negative zero is pinned independently of snprintf.
    EXPECT_EQ(mit_berichtszahl(-0.0F), "-0");
    EXPECT_EQ(mit_berichtszahl(0.014F - 0.0000001F), mit_snprintf(0.014F - 0.0000001F));
    EXPECT_EQ(vergleich.abweichungen(), 0);
}

TEST(Berichtszeile, AsTheFormatString)
{
    std::mt19937 zufall(1116);
    std::uniform_int_distribution<int> zeit(-9, 99);
    for (int i = 0; i < 1'000'000; ++i) {
        // The first round takes the longest hour and minute an int can give, 11 and 10 characters,
        // to try the line's length.
        const int stunde = i == 0 ? std::numeric_limits<int>::min() : zeit(zufall);
        const int minute = i == 0 ? std::numeric_limits<int>::max() : zeit(zufall);
        const int sekunde = zeit(zufall);
        float zahlen[2];
        for (float& zahl : zahlen) {
            // Clearing bit 27, one of the exponent's bits, keeps the exponent from being all ones:
            // 0x7F800000, infinity, becomes 0x77800000, which is 2 to the power 112. Zero,
            // subnormals and both signs remain possible.
            std::uint32_t muster = zufall() & 0xF7FFFFFFU; // never NaN or infinity
            std::memcpy(&zahl, &muster, sizeof zahl);
        }
        char erwartet[berichtszeile_max];
        // snprintf returns the full length even when it cuts the text, so berichtszeile_max must
        // hold the longest line and its NUL, or the string built from this length would read past
        // the array.
        const int erwartet_laenge =
            std::snprintf(erwartet, sizeof erwartet, "Zeit : %d:%d:%d Durchfluss :%.6g Differenz : %.6g\n", stunde,
                          minute, sekunde, static_cast<double>(zahlen[0]), static_cast<double>(zahlen[1]));
        werte_konvertierung zeile1{};
        zeile1.stunde = stunde;
        zeile1.minute = minute;
        zeile1.sekunde = sekunde;
        zeile1.durchfluss = zahlen[0];
        char gesehen[berichtszeile_max];
        const std::size_t laenge = berichtszeile(gesehen, zeile1, zahlen[1]);
        // Both strings are built from their lengths, so a wrong length fails as well as a wrong
        // character. ASSERT ends the test at the first difference.
        ASSERT_EQ(std::string(gesehen, laenge), std::string(erwartet, static_cast<std::size_t>(erwartet_laenge)));
    }
}

} // namespace
