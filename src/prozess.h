// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_PROZESS_H
#define WERTSIEB_PROZESS_H

// Makes the process safe for the run, before any file is opened:
//   - a standard descriptor (input, output, error) that the caller left
//     closed is opened on the null device, so that the program's own files
//     never take 0, 1 or 2 and no console write lands in them;
//   - the broken-pipe signal is ignored, so that a console that goes away is
//     a failed write, and the output file still gets the whole report;
//   - the file-size signal is ignored too: a write past the limit fails as
//     on a full disk, and the run ends with its message;
//   - on Windows, standard output is switched to binary, so that a line end
//     is one line feed there too (Windows has neither signal).
void richte_prozess_ein();

#endif
