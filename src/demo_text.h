// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_DEMO_TEXT_H
#define WERTSIEB_DEMO_TEXT_H

#include <string_view>

// The bytes of the demo input file "werte.sample": a heading and nine
// records in the log's columns, each line ended by a line feed. The greeting
// writes them; the output guard knows a copy of them as safe to replace.
std::string_view demo_text();

#endif
