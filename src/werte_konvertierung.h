// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_WERTE_KONVERTIERUNG_H
#define WERTSIEB_WERTE_KONVERTIERUNG_H

#include <string_view>

// One record of the meter log, taken apart by fixed character columns:
//
//      16/11/2005           15:25:31            0004.718
//   0    5  8  11           26 29 32            46   51
//
// Separators and blanks are never looked at, and nothing is validated.
class werte_konvertierung {
public:
    // The fields are undefined until the first record is parsed; every parse
    // sets them all (merker2 is never used).
    // cppcheck-suppress uninitMemberVar
    werte_konvertierung() = default;
    ~werte_konvertierung() = default;

    // Fills every field but merker2 from the record and returns the reading.
    // Reads positions 5 to 53 of zeile, whatever the line's length.
    float einzelwerte(char* zeile);

    // A field's decimal value exactly as std::atoi gives it for the field's
    // characters up to the first NUL: blanks skipped, one sign, the leading
    // digits, 0 when there are none.
    static int feldwert(std::string_view feld);

    int tag;
    int monat;
    int jahr;
    int stunde;
    int minute;
    int sekunde;
    int liter_vork;
    int liter_nachk;
    float durchfluss;
    float merker1;
    float merker2;

private:
    static constexpr int dezimal = 10;
    static int feldwert_allgemein(std::string_view feld);
    // The eight integer fields; the fast way returns false, having set
    // nothing, when a field holds anything but digits.
    bool einzelwerte_schnell(const char* zeile);
    void einzelwerte_allgemein(const char* zeile);
};

// The fields are read in place rather than copied out for std::atoi; the
// tests compare this with std::atoi on every 2- and 3-byte field. White space
// is that of the C locale, which the program never changes. A field has at
// most four characters, so the value cannot overflow.
inline int werte_konvertierung::feldwert(std::string_view feld)
{
    // Most fields are plain digits; the rest take the general way.
    int ziffern = 0;
    for (const char zeichen : feld) {
        if (zeichen < '0' || zeichen > '9') {
            return feldwert_allgemein(feld);
        }
        ziffern = ziffern * dezimal + (zeichen - '0');
    }
    return ziffern;
}

inline int werte_konvertierung::feldwert_allgemein(std::string_view feld)
{
    const char* zeichen = feld.data();
    const char* const ende = zeichen + feld.size();
    while (zeichen != ende && (*zeichen == ' ' || (*zeichen >= '\t' && *zeichen <= '\r'))) {
        ++zeichen;
    }
    bool negativ = false;
    if (zeichen != ende && (*zeichen == '+' || *zeichen == '-')) {
        negativ = *zeichen == '-';
        ++zeichen;
    }
    int wert = 0;
    while (zeichen != ende && *zeichen >= '0' && *zeichen <= '9') {
        wert = wert * dezimal + (*zeichen - '0');
        ++zeichen;
    }
    return negativ ? -wert : wert;
}

#endif
