// SPDX-License-Identifier: MIT
#include "ausgabe_datei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {

// Read and write for all, less the umask, as for any new file.
constexpr mode_t neue_datei = 0666;

} // namespace

ausgabe_datei::ausgabe_datei(const char* name)
    : fd_(::open(name, O_WRONLY | O_CREAT | O_CLOEXEC, neue_datei)), eigen_(true)
{
}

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
    return !S_ISREG(status.st_mode) || ::ftruncate(fd_, 0) == 0;
}

void ausgabe_datei::schreibe(const char* text, std::size_t laenge)
{
    while (laenge > 0 && !fehler_) {
        const ssize_t geschrieben = ::write(fd_, text, laenge);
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
