// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_DATEINAME_H
#define WERTSIEB_DATEINAME_H

#include <string>

// A file name in the form the system's calls take, made once from an argument
// of the command line or a name of the program's own (argumente,
// als_dateiname in betriebssystem.h) and carried to every use. Only the
// system's own file reads it; each system fills the member it needs.
struct dateiname {
    // Linux: the bytes as they were given, unconverted; their owner (the
    // command line, a literal) outlives every use.
    const char* bytes = "";
    // Windows: the name's UTF-16 letters. Empty when it was no valid Unicode,
    // so that it names no file at all.
    std::wstring breit;
};

#endif
