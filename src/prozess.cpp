// SPDX-License-Identifier: MIT
#include "prozess.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
// shellapi.h needs windows.h's types.
#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>
#endif

#include <cerrno>
#include <csignal>

namespace {

#ifdef _WIN32
const char* const nullgeraet = "NUL";

bool ist_geschlossen(int kanal)
{
    return ::_get_osfhandle(kanal) == -1;
}
#else
const char* const nullgeraet = "/dev/null";

bool ist_geschlossen(int kanal)
{
    return ::fcntl(kanal, F_GETFD) == -1 && errno == EBADF;
}
#endif

// Without a null device (an empty root, a failed open), a pipe's end takes
// the closed descriptor `kanal`, the lowest free one, and its other end is
// closed at once: nothing in the process holds the other side, so a read
// there finds the end of input and a write fails at once. A console pipe
// that the process itself held open at both ends would fill and then block
// every further write for ever.
void besetze_ohne_nullgeraet(int kanal)
{
    int enden[2] = {-1, -1};
#ifdef _WIN32
    constexpr unsigned leitungsgroesse = 4096;
    if (::_pipe(enden, leitungsgroesse, O_BINARY | O_NOINHERIT) != 0) {
        return;
    }
#else
    if (::pipe(enden) != 0) {
        return;
    }
#endif
    for (const int ende : enden) {
        if (ende != kanal) {
            ::close(ende);
        }
    }
}

} // namespace

void richte_prozess_ein()
{
    // open() takes the lowest free descriptor: going up from 0, that is the
    // closed one.
    for (int kanal = STDIN_FILENO; kanal <= STDERR_FILENO; ++kanal) {
        if (ist_geschlossen(kanal) && ::open(nullgeraet, O_RDWR) < 0) {
            besetze_ohne_nullgeraet(kanal);
        }
    }
#ifdef _WIN32
    // The console gets the same bytes as on Linux: a line end is one line
    // feed, never a carriage return and a line feed.
    static_cast<void>(::_setmode(STDOUT_FILENO, O_BINARY));
#else
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
    // A write past the file-size limit then fails like one on a full disk.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
#endif
}

#ifdef _WIN32
char** argumente_in_utf8(int& argc, char** argv)
{
    int anzahl = 0;
    wchar_t** const breit = ::CommandLineToArgvW(::GetCommandLineW(), &anzahl);
    if (breit == nullptr) {
        return argv;
    }
    // Reserved, so that no string moves once its pointer is taken.
    static std::vector<std::string> texte;
    static std::vector<char*> zeiger;
    texte.reserve(static_cast<std::size_t>(anzahl));
    for (int i = 0; i < anzahl; ++i) {
        const int laenge =
            ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, breit[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(laenge > 0 ? static_cast<std::size_t>(laenge) : 1U, '\0');
        if (laenge > 0) {
            ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, breit[i], -1, text.data(), laenge, nullptr, nullptr);
        }
        text.pop_back();
        texte.push_back(std::move(text));
        zeiger.push_back(texte.back().data());
    }
    ::LocalFree(breit);
    zeiger.push_back(nullptr);
    argc = anzahl;
    return zeiger.data();
}
#else
char** argumente_in_utf8(int& /*argc*/, char** argv)
{
    return argv;
}
#endif
