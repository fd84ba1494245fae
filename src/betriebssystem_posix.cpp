// SPDX-License-Identifier: MIT
// The run's calls on Linux.
#include "betriebssystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

// A year of one-second records is 1.7 GB: every file call must take 64-bit
// offsets, also on 32-bit systems (the build defines _FILE_OFFSET_BITS=64).
static_assert(sizeof(off_t) >= sizeof(std::int64_t), "the build must define _FILE_OFFSET_BITS=64");

namespace {

// Read and write for all, less the umask, as for any new file.
constexpr mode_t neue_datei = 0666;

bool ist_geschlossen(int kanal)
{
    return ::fcntl(kanal, F_GETFD) == -1 && errno == EBADF;
}

// Without a null device (an empty root, a failed open), a pipe's end takes
// the closed descriptor `kanal`, the lowest free one, and its other end is
// closed at once: nothing in the process holds the other side, so a read
// there finds the end of input and a write fails at once. A console pipe
// that the process itself held open at both ends would fill and then block
// every further write for ever.
void besetze_ohne_nullgeraet(int kanal)
{
    int enden[2] = {-1, -1};
    if (::pipe(enden) != 0) {
        return;
    }
    for (const int ende : enden) {
        if (ende != kanal) {
            ::close(ende);
        }
    }
}

dateikennung kennung_aus(const struct stat& status)
{
    dateikennung kennung;
    kennung.bekannt = true;
    kennung.regulaer = S_ISREG(status.st_mode);
    kennung.zeichengeraet = S_ISCHR(status.st_mode);
    kennung.groesse = status.st_size;
    kennung.namen = status.st_nlink;
    kennung.eindeutig = true;
    kennung.geraet = status.st_dev;
    kennung.knoten = status.st_ino;
    return kennung;
}

} // namespace

bool richte_prozess_ein()
{
    // open() takes the lowest free descriptor: going up from 0, that is the
    // closed one.
    for (int kanal = STDIN_FILENO; kanal <= STDERR_FILENO; ++kanal) {
        if (ist_geschlossen(kanal) && ::open("/dev/null", O_RDWR) < 0) {
            besetze_ohne_nullgeraet(kanal);
        }
    }
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
    // A write past the file-size limit then fails like one on a full disk.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    return !ist_geschlossen(STDOUT_FILENO);
}

std::vector<dateiname> argumente(int argc, char** argv)
{
    std::vector<dateiname> namen(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        namen[static_cast<std::size_t>(i)].bytes = argv[i];
    }
    return namen;
}

dateiname als_dateiname(const char* name)
{
    dateiname ergebnis;
    ergebnis.bytes = name;
    return ergebnis;
}

int oeffne_wertedatei(const dateiname& name)
{
    return ::open(name.bytes, O_RDONLY | O_CLOEXEC);
}

int oeffne_bericht(const dateiname& name)
{
    return ::open(name.bytes, O_WRONLY | O_CREAT | O_CLOEXEC, neue_datei);
}

int oeffne_eigene_datei(const dateiname& name)
{
    return ::open(name.bytes, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, neue_datei);
}

int oeffne_zum_nachlesen(const dateiname& name)
{
    return ::open(name.bytes, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

bool ist_verzeichnis(const dateiname& name)
{
    struct stat status {};
    return ::stat(name.bytes, &status) == 0 && S_ISDIR(status.st_mode);
}

dateikennung kennung_der_datei(int deskriptor)
{
    struct stat status {};
    if (deskriptor < 0 || ::fstat(deskriptor, &status) != 0) {
        return {};
    }
    return kennung_aus(status);
}

dateikennung kennung_des_namens(const dateiname& name)
{
    struct stat status {};
    if (::stat(name.bytes, &status) != 0) {
        return {};
    }
    return kennung_aus(status);
}

bool sperre_allein(int deskriptor)
{
    // The lock goes with the open file and ends with it, also when the
    // process is killed.
    return ::flock(deskriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

bool kuerze(int deskriptor, std::size_t laenge)
{
    return ::ftruncate(deskriptor, static_cast<off_t>(laenge)) == 0;
}
