// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_DATEINAME_H
#define WERTSIEB_DATEINAME_H

#ifdef _WIN32
#include <string>
#endif

// The program keeps every file name as the bytes it was given: on Linux as
// they stand, on Windows in UTF-8 (see argumente_in_utf8). These functions
// hand such a name to the system so that it reaches exactly the file it
// names, whatever its letters.

// open(2) with its flags and, for a new file, its permission bits; -1 when
// the file cannot be opened.
int oeffne_datei(const char* name, int modus, int rechte = 0);

// True when the name is a directory.
bool ist_verzeichnis(const char* name);

#ifdef _WIN32
// The name in Windows's own UTF-16, letter for letter; empty when it is not
// UTF-8, so that it names no file at all.
std::wstring breiter_name(const char* name);
#endif

#endif
