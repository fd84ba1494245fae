// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_REFERENZ_H
#define WERTSIEB_REFERENZ_H

// The report lines of a log, worked out the plain way, independent of the
// program's own reader, conversion and formatting: the stream's getline into
// a 1024-byte buffer that is never cleared (and the skip of the rest of a
// line too long for it), std::atoi on a copy of every field, and the
// stream's default notation for the numbers.

#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

namespace referenz {

inline int feld(const char* zeile, std::size_t anfang, std::size_t breite)
{
    char text[5] = {};
    std::memcpy(text, zeile + anfang, breite);
    return std::atoi(text);
}

inline std::string berichte(const std::string& log)
{
    std::istringstream werte(log);
    std::ostringstream bericht;
    char zeile[1024] = {};
    int stunde = 0;
    int minute = 0;
    int sekunde = -3;
    float letzter = 0;
    while (!werte.fail()) {
        werte.getline(zeile, sizeof zeile);
        const int h = feld(zeile, 26, 2);
        const int m = feld(zeile, 29, 2);
        const int s = feld(zeile, 32, 2);
        const float durchfluss = static_cast<float>(feld(zeile, 46, 4) + feld(zeile, 51, 3) / 1000.0);
        if (s > sekunde + 3 || h > stunde || m > minute) {
            const float differenz = durchfluss - letzter;
            bericht << "Zeit : " << h << ':' << m << ':' << s << " Durchfluss :" << durchfluss
                    << " Differenz : " << differenz << '\n';
            letzter = durchfluss;
        }
        stunde = h;
        minute = m;
        sekunde = s;
        if (werte.fail() && !werte.eof() && !werte.bad()) {
            werte.clear();
            werte.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
    }
    return bericht.str();
}

} // namespace referenz

#endif
