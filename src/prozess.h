// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_PROZESS_H
#define WERTSIEB_PROZESS_H

// Makes the process safe for the run, before any file is opened:
//   - a standard descriptor (input, output, error) that the caller left
//     closed is opened on the null device (where there is none, on a pipe
//     whose other side nobody holds: reads end, writes fail, nothing
//     blocks), so that the program's own files never take 0, 1 or 2 and no
//     console write lands in them;
//   - the broken-pipe signal is ignored, so that a console that goes away is
//     a failed write, and the output file still gets the whole report;
//   - the file-size signal is ignored too: a write past the limit fails as
//     on a full disk, and the run ends with its message;
//   - on Windows, standard output is switched to binary, so that a line end
//     is one line feed there too (Windows has neither signal).
void richte_prozess_ein();

// The command line's arguments as the run uses them: on Linux as they stand;
// on Windows taken from the wide command line and turned into UTF-8, since
// the ANSI ones in `argv` have lost or replaced every letter outside the
// code page. Sets `argc` to their count. (An argument that is no valid
// Unicode becomes an empty name, which no file has.)
char** argumente_in_utf8(int& argc, char** argv);

#endif
