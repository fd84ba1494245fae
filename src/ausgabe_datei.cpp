// SPDX-License-Identifier: MIT
#include "ausgabe_datei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cerrno>
#include <filesystem>

namespace {

#ifdef _WIN32
// Binary: a line end is one line feed on Windows too.
constexpr int schreibmodus = O_WRONLY | O_CREAT | O_BINARY | O_NOINHERIT;
constexpr int neue_datei = _S_IREAD | _S_IWRITE;
#else
constexpr int schreibmodus = O_WRONLY | O_CREAT | O_CLOEXEC;
// Read and write for all, less the umask, as for any new file.
constexpr mode_t neue_datei = 0666;
#endif

bool kuerze_auf_null(int deskriptor)
{
#ifdef _WIN32
    return ::_chsize_s(deskriptor, 0) == 0;
#else
    return ::ftruncate(deskriptor, 0) == 0;
#endif
}

} // namespace

ausgabe_datei::ausgabe_datei(const char* name) : fd_(::open(name, schreibmodus, neue_datei)), eigen_(true) {}

ausgabe_datei::ausgabe_datei(int deskriptor) : fd_(deskriptor), eigen_(false) {}

ausgabe_datei::~ausgabe_datei()
{
    if (eigen_ && fd_ >= 0) {
        ::close(fd_);
    }
}

bool ausgabe_datei::leere() const
{
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        return false;
    }
    return !S_ISREG(status.st_mode) || kuerze_auf_null(fd_);
}

void ausgabe_datei::schreibe(const char* text, std::size_t laenge)
{
    while (laenge > 0 && !fehler_) {
        const auto geschrieben = ::write(fd_, text, laenge);
        if (geschrieben > 0) {
            text += geschrieben;
            laenge -= static_cast<std::size_t>(geschrieben);
        } else if (geschrieben == 0 || errno != EINTR) {
            fehler_ = true;
        }
    }
}

void ausgabe_datei::schliesse()
{
    if (eigen_ && fd_ >= 0 && ::close(fd_) != 0) {
        fehler_ = true;
    }
    fd_ = -1;
}

bool ist_dieselbe_datei(const char* wertedatei, const char* ausgabedatei)
{
    std::error_code fehler;
    return std::filesystem::is_regular_file(ausgabedatei, fehler) &&
           std::filesystem::equivalent(wertedatei, ausgabedatei, fehler);
}
