// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_BETRIEBSSYSTEM_H
#define WERTSIEB_BETRIEBSSYSTEM_H

// Everything the run needs from its system, alike on every system. Each
// system's calls are in a file of its own, betriebssystem_posix.cpp (Linux)
// and betriebssystem_windows.cpp; the build compiles the one for its target. A file is a descriptor of the C library,
// read, written and closed with read(), write() and close(), which every
// system has.

#include "dateikennung.h"
#include "dateiname.h"

#include <cstddef>
#include <vector>

// Makes the process safe for the run, before any file is opened:
//   - a standard descriptor (input, output, error) that the caller left
//     closed is opened on the null device (where there is none, on a pipe
//     whose other side nobody holds: reads end, writes fail, nothing
//     blocks), so that the program's own files do not take 0, 1 or 2 and no
//     console write lands in them; when not even a pipe can be had (the
//     system's file table full), it stays closed, and a file of the run may
//     take its number (and a later one's null device the number of an
//     earlier one): harmless for input and error, which the run never
//     writes, and for output the run does not start;
//   - a console that goes away is a failed write, not the end of the
//     process (Linux: the broken-pipe signal is ignored), so that the output
//     file still gets the whole report;
//   - a write past the file-size limit fails as on a full disk, and the run
//     ends with its message (Linux: the file-size signal is ignored);
//   - a line end on the console is one line feed (Windows: standard output
//     is binary).
// False when standard output stayed closed.
bool richte_prozess_ein();

// The words of the command line, the program's name first, each as a file
// name. Windows: taken from the wide command line, since the ANSI ones in
// `argv` have lost or replaced every letter outside the code page; a word
// that is no valid Unicode names no file.
std::vector<dateiname> argumente(int argc, char** argv);

// A name of the program's own, such as the demo file's, or one given as
// UTF-8 (on Linux: any bytes).
dateiname als_dateiname(const char* name);

// Each open returns a descriptor that no child inherits, or -1 when the file
// cannot be opened. Nothing is changed on the way: a line end stays a line
// feed, a carriage return stays in the line.

// The log, to be read from its start.
int oeffne_wertedatei(const dateiname& name);
// An output file, to be written from its start: created with read and write
// for all (less the umask) when it is missing, else opened as it is. A named
// pipe waits for its reader.
int oeffne_bericht(const dateiname& name);
// A file of the program's own, such as the demo file, opened as an output
// file; but a symbolic link (Windows: any reparse point) is not opened, and
// the open never waits for the reader of a pipe.
int oeffne_eigene_datei(const dateiname& name);
// An output file once more, to read back its beginning; the open never waits
// for the writer of a pipe.
int oeffne_zum_nachlesen(const dateiname& name);

// True when the name is a directory.
bool ist_verzeichnis(const dateiname& name);

// What the open file is (nothing known for a descriptor below 0).
dateikennung kennung_der_datei(int deskriptor);
// What the name reaches, before anything is opened: nothing is asked of the
// file but its status, so that a file another program holds, a directory and
// a named pipe answer too, and nothing waits. On Windows the identity is
// known only for a file or a directory on a disk.
dateikennung kennung_des_namens(const dateiname& name);

// Takes the open file for this run alone, until it is closed, also when the
// process is killed; false only when another process holds it. Where the file
// system cannot lock at all, true. Others can still read the file.
bool sperre_allein(int deskriptor);

// Cuts the open file to `laenge` bytes; false when that fails.
bool kuerze(int deskriptor, std::size_t laenge);

#endif
