// SPDX-License-Identifier: MIT
// Writes a deterministic meter log in the program's input layout to standard
// output: one record a second, with an occasional gap of four to six seconds
// so that about one line in twenty is reported.
//
//   erzeuge_log ANZAHL [SAAT]

#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: erzeuge_log ANZAHL [SAAT]\n");
        return 2;
    }
    const long anzahl = std::atol(argv[1]);
    std::mt19937 zufall(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 2005U);

    long sekunden = 15L * 3600;
    int tag = 16;
    long tausendstel = 4718;
    for (long i = 0; i < anzahl; ++i) {
        const int stunde = static_cast<int>(sekunden / 3600 % 24);
        const int minute = static_cast<int>(sekunden / 60 % 60);
        const int sekunde = static_cast<int>(sekunden % 60);
        std::printf("     %02d/11/2005           %02d:%02d:%02d            %04ld.%03ld\n", tag % 28 + 1, stunde, minute,
                    sekunde, tausendstel / 1000 % 10000, tausendstel % 1000);
        const long schritt = zufall() % 30 == 0 ? 4 + static_cast<long>(zufall() % 3) : 1;
        if ((sekunden + schritt) / 86400 != sekunden / 86400) {
            ++tag;
        }
        sekunden += schritt;
        tausendstel += static_cast<long>(zufall() % 60);
    }
    return 0;
}
