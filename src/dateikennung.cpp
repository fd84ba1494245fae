// SPDX-License-Identifier: MIT
#include "dateikennung.h"

#include <sys/stat.h>
#include <sys/types.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// The 64-bit form: an old report or a log may be larger than 2 GiB.
using dateistatus = struct _stat64;

int lies_status(int deskriptor, dateistatus& status)
{
    return ::_fstat64(deskriptor, &status);
}
#else
// A year of one-second records is 1.7 GB: every file call must take 64-bit
// offsets, also on 32-bit systems (the build defines _FILE_OFFSET_BITS=64).
static_assert(sizeof(off_t) >= sizeof(std::int64_t), "the build must define _FILE_OFFSET_BITS=64");
using dateistatus = struct stat;

int lies_status(int deskriptor, dateistatus& status)
{
    return ::fstat(deskriptor, &status);
}
#endif

} // namespace

dateikennung::dateikennung(int deskriptor)
{
    dateistatus status{};
    if (deskriptor < 0 || lies_status(deskriptor, status) != 0) {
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
