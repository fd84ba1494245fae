// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_BERICHTSZEILE_H
#define WERTSIEB_BERICHTSZEILE_H

#include <cstddef>

class werte_konvertierung;

// Room for the longest report line: three ints and two numbers of at most
// twelve characters ("-1.17549e-38"), with the labels.
constexpr std::size_t berichtszeile_max = 128;

// "Zeit : H:M:S Durchfluss :READING Differenz : DIFFERENCE" and a line feed,
// for the record just parsed, into `puffer` (berichtszeile_max bytes, no
// NUL); returns its length. The time is written without leading zeros, the
// two numbers as by berichtszahl.
std::size_t berichtszeile(char* puffer, const werte_konvertierung& zeile1, float differenz);

// A single-precision value widened to double and written as printf's "%.6g"
// writes it in the C locale: six significant digits, trailing zeros and
// point dropped, exponent notation below 1e-4 and from 1e6 on. Writes at most
// twelve characters from `anfang` on and returns the end.
char* berichtszahl(char* anfang, float wert);

#endif
