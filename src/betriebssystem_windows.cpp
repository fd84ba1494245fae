// SPDX-License-Identifier: MIT
// The run's calls on Windows. Every name goes to the system's wide (UTF-16)
// calls: the ANSI ones would map letters outside the code page to look-alikes
// ("best fit"), which can name another file.
#include "betriebssystem.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>
// shellapi.h needs windows.h's types.
#include <shellapi.h>

#include <string>

namespace {

// Binary: a line end is one line feed, and a carriage return reaches the
// line buffer, as on Linux.
constexpr int schreibmodus = O_WRONLY | O_CREAT | O_BINARY | O_NOINHERIT;
constexpr int lesemodus = O_RDONLY | O_BINARY | O_NOINHERIT;
constexpr int neue_datei = _S_IREAD | _S_IWRITE;

bool ist_geschlossen(int kanal)
{
    return ::_get_osfhandle(kanal) == -1;
}

// Without a null device, a pipe's end takes the closed descriptor `kanal`,
// the lowest free one, and its other end is closed at once: nothing in the
// process holds the other side, so a read there finds the end of input and a
// write fails at once. A console pipe that the process itself held open at
// both ends would fill and then block every further write for ever.
void besetze_ohne_nullgeraet(int kanal)
{
    constexpr unsigned leitungsgroesse = 4096;
    int enden[2] = {-1, -1};
    if (::_pipe(enden, leitungsgroesse, O_BINARY | O_NOINHERIT) != 0) {
        return;
    }
    for (const int ende : enden) {
        if (ende != kanal) {
            ::close(ende);
        }
    }
}

// True when the wide text is valid Unicode: no surrogate stands alone.
bool ist_unicode(const wchar_t* text)
{
    return ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr) > 0;
}

int oeffne(const dateiname& name, int modus, int rechte = 0)
{
    if (name.breit.empty()) {
        return -1;
    }
    return ::_wopen(name.breit.c_str(), modus, rechte);
}

DWORD attribute_von(const dateiname& name)
{
    return name.breit.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(name.breit.c_str());
}

} // namespace

bool richte_prozess_ein()
{
    // open() takes the lowest free descriptor: going up from 0, that is the
    // closed one.
    for (int kanal = STDIN_FILENO; kanal <= STDERR_FILENO; ++kanal) {
        if (ist_geschlossen(kanal) && ::open("NUL", O_RDWR) < 0) {
            besetze_ohne_nullgeraet(kanal);
        }
    }
    // The console gets the same bytes as on Linux: a line end is one line
    // feed, never a carriage return and a line feed. Windows has neither the
    // broken-pipe nor the file-size signal.
    static_cast<void>(::_setmode(STDOUT_FILENO, O_BINARY));
    return !ist_geschlossen(STDOUT_FILENO);
}

std::vector<dateiname> argumente(int argc, char** argv)
{
    std::vector<dateiname> namen;
    int anzahl = 0;
    wchar_t** const breit = ::CommandLineToArgvW(::GetCommandLineW(), &anzahl);
    if (breit == nullptr) {
        for (int i = 0; i < argc; ++i) {
            namen.push_back(als_dateiname(argv[i]));
        }
        return namen;
    }
    namen.resize(static_cast<std::size_t>(anzahl));
    for (int i = 0; i < anzahl; ++i) {
        // Taken as it is: the wide form is what every call takes.
        if (ist_unicode(breit[i])) {
            namen[static_cast<std::size_t>(i)].breit = breit[i];
        }
    }
    ::LocalFree(breit);
    return namen;
}

dateiname als_dateiname(const char* name)
{
    dateiname ergebnis;
    const int laenge = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
    if (laenge <= 1) {
        return ergebnis;
    }
    ergebnis.breit.assign(static_cast<std::size_t>(laenge), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, ergebnis.breit.data(), laenge);
    ergebnis.breit.pop_back();
    return ergebnis;
}

int oeffne_wertedatei(const dateiname& name)
{
    return oeffne(name, lesemodus);
}

int oeffne_bericht(const dateiname& name)
{
    return oeffne(name, schreibmodus, neue_datei);
}

int oeffne_eigene_datei(const dateiname& name)
{
    // Windows's open() follows a link; a link or a junction is a reparse
    // point, and Windows has no named pipes in the file system.
    const DWORD attribute = attribute_von(name);
    if (attribute != INVALID_FILE_ATTRIBUTES && (attribute & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return -1;
    }
    return oeffne(name, schreibmodus, neue_datei);
}

int oeffne_zum_nachlesen(const dateiname& name)
{
    return oeffne(name, lesemodus);
}

bool ist_verzeichnis(const dateiname& name)
{
    const DWORD attribute = attribute_von(name);
    return attribute != INVALID_FILE_ATTRIBUTES && (attribute & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

dateikennung kennung_der_datei(int deskriptor)
{
    // The 64-bit form: an old report or a log may be larger than 2 GiB.
    struct _stat64 status {};
    if (deskriptor < 0 || ::_fstat64(deskriptor, &status) != 0) {
        return {};
    }
    dateikennung kennung;
    kennung.bekannt = true;
    kennung.regulaer = S_ISREG(status.st_mode);
    kennung.zeichengeraet = S_ISCHR(status.st_mode);
    kennung.groesse = status.st_size;
    // The C library's fstat knows neither the links nor the file's identity
    // on Windows; the volume's serial number and the file index are it.
    BY_HANDLE_FILE_INFORMATION info{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(deskriptor));
    if (kennung.regulaer && ::GetFileInformationByHandle(handle, &info) != 0) {
        kennung.namen = info.nNumberOfLinks;
        kennung.eindeutig = true;
        kennung.geraet = info.dwVolumeSerialNumber;
        kennung.knoten = (std::uint64_t{info.nFileIndexHigh} << 32U) | info.nFileIndexLow;
    } else {
        kennung.namen = 1;
    }
    return kennung;
}

// By the volume's serial number and the file's index, as an open handle tells
// them: the same for every spelling of its path (another drive letter on the
// same folder, \\?\, a short name, trailing dots and blanks, another case).
// The drive numbers of the C library's stat come from the letters and tell
// none of that. Nothing is asked of the file but its attributes, so a file
// that another program holds open, and a directory, answer too. Nothing is
// known where the name reaches no file on a disk (no file, NUL, a console).
dateikennung kennung_des_namens(const dateiname& name)
{
    dateikennung kennung;
    if (name.breit.empty()) {
        return kennung;
    }
    const HANDLE handle = ::CreateFileW(name.breit.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return kennung;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info) != 0) {
        kennung.bekannt = true;
        kennung.regulaer = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        // A file on a disk is no device, whatever the default says.
        kennung.zeichengeraet = false;
        kennung.namen = info.nNumberOfLinks;
        kennung.groesse = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32U) | info.nFileSizeLow);
        kennung.eindeutig = true;
        kennung.geraet = info.dwVolumeSerialNumber;
        kennung.knoten = (std::uint64_t{info.nFileIndexHigh} << 32U) | info.nFileIndexLow;
    }
    ::CloseHandle(handle);
    return kennung;
}

bool sperre_allein(int deskriptor)
{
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
}

bool kuerze(int deskriptor, std::size_t laenge)
{
    return ::_chsize_s(deskriptor, static_cast<__int64>(laenge)) == 0;
}
