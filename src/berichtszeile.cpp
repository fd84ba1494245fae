// SPDX-License-Identifier: MIT
#include "berichtszeile.h"

#include "werte_konvertierung.h"

#include <charconv>
#include <cstring>

namespace {

constexpr int gueltige_stellen = 6;

// A label without its NUL.
template <std::size_t N> char* setze(char* anfang, const char (&text)[N])
{
    std::memcpy(anfang, text, N - 1);
    return anfang + N - 1;
}

char* ganzzahl(char* anfang, int wert)
{
    // An int has at most eleven characters.
    constexpr int int_stellen = 11;
    return std::to_chars(anfang, anfang + int_stellen, wert).ptr;
}

} // namespace

// std::to_chars with a precision is defined to give what printf gives for
// the same precision, without the locale and the format parsing that make
// snprintf the costliest step of a report line.
char* berichtszahl(char* anfang, float wert)
{
    constexpr int zahl_stellen = 12;
    return std::to_chars(anfang, anfang + zahl_stellen, static_cast<double>(wert), std::chars_format::general,
                         gueltige_stellen)
        .ptr;
}

std::size_t berichtszeile(char* puffer, const werte_konvertierung& zeile1, float differenz)
{
    char* ende = setze(puffer, "Zeit : ");
    ende = ganzzahl(ende, zeile1.stunde);
    *ende++ = ':';
    ende = ganzzahl(ende, zeile1.minute);
    *ende++ = ':';
    ende = ganzzahl(ende, zeile1.sekunde);
    ende = setze(ende, " Durchfluss :");
    ende = berichtszahl(ende, zeile1.durchfluss);
    ende = setze(ende, " Differenz : ");
    ende = berichtszahl(ende, differenz);
    *ende++ = '\n';
    return static_cast<std::size_t>(ende - puffer);
}
