// SPDX-License-Identifier: MIT
#include "dateiname.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

#ifdef _WIN32

std::wstring breiter_name(const char* name)
{
    // The ANSI functions would map letters outside the code page to look-alikes
    // ("best fit"), which can name another file: only the wide ones are used.
    const int laenge = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
    if (laenge <= 1) {
        return {};
    }
    std::wstring breit(static_cast<std::size_t>(laenge), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, breit.data(), laenge);
    breit.pop_back();
    return breit;
}

int oeffne_datei(const char* name, int modus, int rechte)
{
    const std::wstring breit = breiter_name(name);
    if (breit.empty()) {
        return -1;
    }
    return ::_wopen(breit.c_str(), modus, rechte);
}

bool ist_verzeichnis(const char* name)
{
    const std::wstring breit = breiter_name(name);
    const DWORD attribute = breit.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(breit.c_str());
    return attribute != INVALID_FILE_ATTRIBUTES && (attribute & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

#else

int oeffne_datei(const char* name, int modus, int rechte)
{
    return ::open(name, modus, rechte);
}

bool ist_verzeichnis(const char* name)
{
    struct stat status {};
    return ::stat(name, &status) == 0 && S_ISDIR(status.st_mode);
}

#endif
