// SPDX-License-Identifier: MIT
#include "ausgabe_datei.h"

#include "dateiname.h"
#include "demo_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/file.h>
#endif

#include <cerrno>
#include <string>
#include <string_view>

namespace {

#ifdef _WIN32
// Binary: a line end is one line feed on Windows too.
constexpr int schreibmodus = O_WRONLY | O_CREAT | O_BINARY | O_NOINHERIT;
constexpr int lesemodus = O_RDONLY | O_BINARY | O_NOINHERIT;
constexpr int neue_datei = _S_IREAD | _S_IWRITE;
#else
constexpr int schreibmodus = O_WRONLY | O_CREAT | O_CLOEXEC;
constexpr int lesemodus = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
// Read and write for all, less the umask, as for any new file.
constexpr mode_t neue_datei = 0666;
#endif

bool kuerze(int deskriptor, std::size_t laenge)
{
#ifdef _WIN32
    return ::_chsize_s(deskriptor, static_cast<__int64>(laenge)) == 0;
#else
    return ::ftruncate(deskriptor, static_cast<off_t>(laenge)) == 0;
#endif
}

// False only when another process holds the file's lock.
bool sperre_allein(int deskriptor)
{
#ifdef _WIN32
    // Windows's locks are byte ranges that others cannot read: the one byte
    // taken lies far behind any end a report reaches, so the file itself
    // stays readable while it grows.
    OVERLAPPED bereich{};
    bereich.Offset = 0xFFFFFFFEU;
    bereich.OffsetHigh = 0x7FFFFFFFU;
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(deskriptor));
    if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &bereich) != 0) {
        return true;
    }
    return ::GetLastError() != ERROR_LOCK_VIOLATION;
#else
    // The lock goes with the open file and ends with it, also when the
    // process is killed.
    return ::flock(deskriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
#endif
}

// Opens the file unless the name is a symbolic link, and without waiting for
// the reader of a pipe.
int oeffne_ohne_link(const char* name)
{
#ifdef _WIN32
    // Windows's open() follows a link; a link or a junction is a reparse
    // point, and Windows has no named pipes in the file system.
    const std::wstring breit = breiter_name(name);
    const DWORD attribute = breit.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(breit.c_str());
    if (attribute != INVALID_FILE_ATTRIBUTES && (attribute & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return -1;
    }
    return oeffne_datei(name, schreibmodus, neue_datei);
#else
    return oeffne_datei(name, schreibmodus | O_NOFOLLOW | O_NONBLOCK, neue_datei);
#endif
}

int oeffne(const char* name, ausgabe_datei::art oeffnung)
{
    return oeffnung == ausgabe_datei::art::bericht ? oeffne_datei(name, schreibmodus, neue_datei)
                                                   : oeffne_ohne_link(name);
}

// At most `hoechstens` bytes from the start of the file `name`, which must be
// the file `datei`; false when it cannot be read.
bool lies_anfang(const char* name, const dateikennung& datei, std::size_t hoechstens, std::string& inhalt)
{
    const int deskriptor = oeffne_datei(name, lesemodus);
    if (deskriptor < 0) {
        return false;
    }
    bool gelesen = dateikennung(deskriptor).ist_dieselbe_wie(datei);
    inhalt.resize(hoechstens);
    std::size_t laenge = 0;
    while (gelesen && laenge < hoechstens) {
        const auto stueck = ::read(deskriptor, inhalt.data() + laenge, static_cast<unsigned>(hoechstens - laenge));
        if (stueck > 0) {
            laenge += static_cast<std::size_t>(stueck);
        } else if (stueck == 0) {
            break;
        } else if (errno != EINTR) {
            gelesen = false;
        }
    }
    ::close(deskriptor);
    inhalt.resize(laenge);
    return gelesen;
}

} // namespace

ausgabe_datei::ausgabe_datei(const char* name, art oeffnung)
    : fd_(oeffne(name, oeffnung)), kennung_(fd_), eigen_(true), name_(name)
{
    // A file whose kind the system does not tell is not written.
    const bool eigen = kennung_.regulaer && kennung_.namen == 1;
    if (fd_ >= 0 && (!kennung_.bekannt || (oeffnung == art::eigene_datei && !eigen))) {
        ::close(fd_);
        fd_ = -1;
    }
}

ausgabe_datei::ausgabe_datei(int deskriptor) : fd_(deskriptor), eigen_(false) {}

ausgabe_datei::~ausgabe_datei()
{
    if (eigen_ && fd_ >= 0) {
        ::close(fd_);
    }
}

bool ausgabe_datei::sperre() const
{
    return !kennung_.regulaer || sperre_allein(fd_);
}

bool ausgabe_datei::darf_ersetzt_werden() const
{
    if (!kennung_.regulaer || kennung_.groesse == 0 || name_ == nullptr) {
        return true;
    }
    const std::string_view demo = demo_text();
    std::string inhalt;
    if (!lies_anfang(name_, kennung_, demo.size() + 1, inhalt)) {
        return false;
    }
    // A report cut by a full disk may end anywhere, even inside "Zeit : ".
    const std::string_view kopf = "Zeit : ";
    const std::string_view anfang(inhalt);
    return anfang.substr(0, kopf.size()) == kopf.substr(0, anfang.size()) || anfang == demo;
}

bool ausgabe_datei::ist_datei_von(int deskriptor) const
{
    return kennung_.ist_dieselbe_wie(dateikennung(deskriptor));
}

bool ausgabe_datei::leere() const
{
    return !kennung_.regulaer || kuerze(fd_, 0);
}

bool ausgabe_datei::schneide_ab() const
{
    // A file that was no longer than what has been written has nothing
    // behind it to cut.
    return static_cast<std::uint64_t>(kennung_.groesse) <= geschrieben_ || kuerze(fd_, geschrieben_);
}

void ausgabe_datei::schreibe(const char* text, std::size_t laenge)
{
    while (laenge > 0 && !fehler_) {
        const auto geschrieben = ::write(fd_, text, laenge);
        if (geschrieben > 0) {
            text += geschrieben;
            laenge -= static_cast<std::size_t>(geschrieben);
            geschrieben_ += static_cast<std::size_t>(geschrieben);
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

#ifdef _WIN32
namespace {

// The file that a name reaches, by the volume's serial number and the file's
// index, as an open handle tells them: the same for every spelling of its
// path (another drive letter on the same folder, \\?\, a short name,
// trailing dots and blanks, another case). The drive numbers of the C
// library's stat come from the letters and tell none of that. Nothing is
// asked of the file but its attributes, so a file that another program holds
// open, and a directory, answer too. False where the name reaches no file
// on a disk (no file, NUL, a console).
bool kennung_von_namen(const char* name, BY_HANDLE_FILE_INFORMATION& info)
{
    // A name that is no UTF-8 becomes an empty one, which reaches no file.
    const HANDLE handle =
        ::CreateFileW(breiter_name(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool bekannt = ::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    return bekannt;
}

} // namespace
#endif

bool ist_dieselbe_datei(const char* wertedatei, const char* ausgabedatei)
{
    // By name, before anything is opened: a named pipe given twice would
    // wait for itself.
#ifdef _WIN32
    BY_HANDLE_FILE_INFORMATION ausgabe{};
    BY_HANDLE_FILE_INFORMATION werte{};
    return kennung_von_namen(ausgabedatei, ausgabe) && kennung_von_namen(wertedatei, werte) &&
           ausgabe.dwVolumeSerialNumber == werte.dwVolumeSerialNumber &&
           ausgabe.nFileIndexHigh == werte.nFileIndexHigh && ausgabe.nFileIndexLow == werte.nFileIndexLow;
#else
    // The library's comparison refuses two pipes; the device and node say it.
    struct stat ausgabe {};
    struct stat werte {};
    return ::stat(ausgabedatei, &ausgabe) == 0 && !S_ISCHR(ausgabe.st_mode) && ::stat(wertedatei, &werte) == 0 &&
           ausgabe.st_dev == werte.st_dev && ausgabe.st_ino == werte.st_ino;
#endif
}
