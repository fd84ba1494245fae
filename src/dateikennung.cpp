// SPDX-License-Identifier: MIT
#include "dateikennung.h"

// Unfilled identities both hold device 0 and node 0, so eindeutig must vouch for each.
bool dateikennung::ist_dieselbe_wie(const dateikennung& andere) const
{
    return eindeutig && andere.eindeutig && !zeichengeraet && !andere.zeichengeraet && geraet == andere.geraet &&
           knoten == andere.knoten;
}
