// SPDX-License-Identifier: MIT
// Holds a file open without sharing it, as a logging program may hold its
// log: no other process can open it for reading or writing, only ask for its
// attributes. Its one argument is the file's name; it says "gehalten" on
// standard output once the file is held, and waits until it is killed. Exit
// 1 when the file cannot be held.

#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        return 1;
    }
    const std::string name = argv[1];
    const std::wstring breit(name.begin(), name.end());
    const HANDLE datei =
        ::CreateFileW(breit.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (datei == INVALID_HANDLE_VALUE) {
        return 1;
    }
    std::fputs("gehalten\n", stdout);
    std::fflush(stdout);
    ::Sleep(INFINITE);
    return 0;
}
