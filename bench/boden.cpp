// SPDX-License-Identifier: MIT
// The floor for the benchmark: what any program must at least do for the
// same run. Reads the log in 1 MiB blocks, finds every line feed with memchr,
// and for REPORTS of the LINES lines, spread evenly, makes two write(2) calls
// of a report-sized line, one to standard output and one to the output file.
//
//   boden LOG AUSGABE LINES REPORTS

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: boden LOG AUSGABE LINES REPORTS\n");
        return 2;
    }
    const int log = open(argv[1], O_RDONLY);
    const int ausgabe = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const long long zeilen = std::atoll(argv[3]);
    const long long berichte = std::atoll(argv[4]);
    if (log < 0 || ausgabe < 0 || zeilen <= 0) {
        return 1;
    }
    static const char bericht[] = "Zeit : 15:46:16 Durchfluss :4.732 Differenz : 0.0139999\n";
    std::vector<char> block(1 << 20);
    long long zeile = 0;
    ssize_t gelesen = 0;
    while ((gelesen = read(log, block.data(), block.size())) > 0) {
        const char* pos = block.data();
        const char* const ende = pos + gelesen;
        while (const auto* lf = static_cast<const char*>(std::memchr(pos, '\n', ende - pos))) {
            if ((zeile + 1) * berichte / zeilen != zeile * berichte / zeilen) {
                if (write(1, bericht, sizeof bericht - 1) < 0 || write(ausgabe, bericht, sizeof bericht - 1) < 0) {
                    return 1;
                }
            }
            ++zeile;
            pos = lf + 1;
        }
    }
    close(ausgabe);
    close(log);
    return 0;
}
