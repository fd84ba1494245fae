// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_DATEIKENNUNG_H
#define WERTSIEB_DATEIKENNUNG_H

#include <cstdint>

// What the run must know of a file before it writes to it, alike on every
// system: its kind, how many names it has, its size, and which file it is on
// which device. The system tells it of an open file or of a name
// (kennung_der_datei, kennung_des_namens in betriebssystem.h).
struct dateikennung {
    bool bekannt = false; // the system answered
    bool regulaer = false;
    bool zeichengeraet = false; // a terminal, /dev/null, NUL
    std::uint64_t namen = 0;    // hard links
    std::int64_t groesse = 0;
    bool eindeutig = false; // device and node are known
    std::uint64_t geraet = 0;
    std::uint64_t knoten = 0;

    // The same file: same device, same node. Character devices are never
    // taken as the same file.
    bool ist_dieselbe_wie(const dateikennung& andere) const;
};

#endif
