// SPDX-License-Identifier: MIT
#include "dateikennung.h"

#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

dateikennung::dateikennung(int deskriptor)
{
    struct stat status {};
    if (::fstat(deskriptor, &status) != 0) {
        return;
    }
    bekannt = true;
    regulaer = S_ISREG(status.st_mode);
    zeichengeraet = S_ISCHR(status.st_mode);
    groesse = status.st_size;
#ifdef _WIN32
    // The C library's fstat knows neither the links nor the file's identity
    // on Windows; the volume's serial number and the file index are it.
    BY_HANDLE_FILE_INFORMATION info{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(deskriptor));
    if (regulaer && ::GetFileInformationByHandle(handle, &info) != 0) {
        namen = info.nNumberOfLinks;
        eindeutig = true;
        geraet = info.dwVolumeSerialNumber;
        knoten = (std::uint64_t{info.nFileIndexHigh} << 32U) | info.nFileIndexLow;
    } else {
        namen = 1;
    }
#else
    namen = status.st_nlink;
    eindeutig = true;
    geraet = status.st_dev;
    knoten = status.st_ino;
#endif
}

bool dateikennung::ist_dieselbe_wie(const dateikennung& andere) const
{
    return eindeutig && andere.eindeutig && !zeichengeraet && !andere.zeichengeraet && geraet == andere.geraet &&
           knoten == andere.knoten;
}
