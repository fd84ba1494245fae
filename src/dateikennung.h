// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_DATEIKENNUNG_H
#define WERTSIEB_DATEIKENNUNG_H

#include <cstdint>

// What the run must know of an open file before it writes to it, alike on
// Linux and Windows: its kind, how many names it has, its size, and which
// file it is on which device.
struct dateikennung {
    bool bekannt = false; // the system answered
    bool regulaer = false;
    bool zeichengeraet = false; // a terminal, /dev/null, NUL
    std::uint64_t namen = 0;    // hard links
    std::int64_t groesse = 0;
    bool eindeutig = false; // device and node are known
    std::uint64_t geraet = 0;
    std::uint64_t knoten = 0;

    // Nothing known.
    dateikennung() = default;
    // The open file's status; nothing known for a descriptor below 0.
    explicit dateikennung(int deskriptor);

    // The same file: same device, same node. Character devices are never
    // taken as the same file.
    bool ist_dieselbe_wie(const dateikennung& andere) const;
};

#endif
