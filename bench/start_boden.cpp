// SPDX-License-Identifier: MIT
// The floor of a start: the input and output that any start of wertsieb on
// the demo log must do, and nothing else. It prints a banner, writes the demo
// file, creates the output file, reads the log and writes three report lines
// to the console and to the file, each with write(2). Linked statically.
//
//   start_boden LOG AUSGABE

#include "demo_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace {

const char banner[] = "\nwertsieb 0.12005, ein Sieb f\xFCr die Protokolle von Durchflussz\xE4hlern\n";
const char* const zeilen[] = {
    "Zeit : 15:25:31 Durchfluss :4.718 Differenz : 4.718\n",
    "Zeit : 15:46:16 Durchfluss :4.732 Differenz : 0.0139999\n",
    "Zeit : 15:48:58 Durchfluss :5.04 Differenz : 0.308\n",
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3 || write(1, banner, sizeof banner - 1) < 0) {
        return 2;
    }
    const std::string_view demo = demo_text();
    const int probe = open("werte.sample", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (probe < 0 || write(probe, demo.data(), demo.size()) < 0 || close(probe) != 0) {
        return 1;
    }
    const int ausgabe = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const int log = open(argv[1], O_RDONLY | O_CLOEXEC);
    static char block[4096];
    if (ausgabe < 0 || log < 0 || read(log, block, sizeof block) < 0) {
        return 1;
    }
    for (const char* zeile : zeilen) {
        if (write(1, zeile, std::strlen(zeile)) < 0 || write(ausgabe, zeile, std::strlen(zeile)) < 0) {
            return 1;
        }
    }
    return close(ausgabe) == 0 && close(log) == 0 ? 0 : 1;
}
