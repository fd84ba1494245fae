// SPDX-License-Identifier: MIT
#include "demo_text.h"

namespace {

// clang-format off
const char demo_zeilen[] =
    "#Die Formatierung MUSS EXAKT beachtet werden!!\n"
    "     16/11/2005           15:25:31            0004.718\n"
    "     16/11/2005           15:46:16            0004.732\n"
    "     16/11/2005           15:46:17            0004.774\n"
    "     16/11/2005           15:46:19            0004.858\n"
    "     16/11/2005           15:46:20            0004.914\n"
    "     16/11/2005           15:46:21            0004.956\n"
    "     16/11/2005           15:46:22            0004.998\n"
    "     16/11/2005           15:46:23            0005.026\n"
    "     16/11/2005           15:48:58            0005.040\n";
// clang-format on

} // namespace

// The view points into a constant array that lives as long as the program, so callers may keep it
// and have nothing to free.
std::string_view demo_text()
{
    // sizeof also counts the literal's closing NUL; without it, the last line feed is the final
    // byte.
    return {demo_zeilen, sizeof demo_zeilen - 1};
}
