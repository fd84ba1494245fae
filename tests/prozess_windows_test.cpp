// SPDX-License-Identifier: MIT
// The process on Windows: the command line's words, and the set-up: a standard descriptor that is closed in the
// C runtime's table takes the null device, or, where NUL cannot be opened, one
// end of a pipe whose other end is closed; the open ones stay as they were.
// The C runtime gives every standard descriptor a handle (or "no console") at
// start, so the test closes one itself. NUL and the pipe are refused by
// pointing the program's import of the runtime's _open and _pipe at a stand-in
// for the case; the command line and its split are handed in alike.

#include "betriebssystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

// The slots of the import table through which the program calls the C
// runtime (io.h declares both functions as imported).
extern "C" {
extern int (*__imp__open)(const char*, int, ...);
extern int (*__imp__pipe)(int*, unsigned, int);
extern LPWSTR(WINAPI* __imp_GetCommandLineW)();
extern LPWSTR*(WINAPI* __imp_CommandLineToArgvW)(LPCWSTR, int*);
}

namespace {

using oeffnung = int (*)(const char*, int, ...);
using leitung = int (*)(int*, unsigned, int);

oeffnung echtes_open = nullptr;
leitung echte_pipe = nullptr;
// How the stand-in for _pipe answers.
enum class Pipe { echt, scheitert, ohne_enden };
Pipe pipe_art = Pipe::echt;
int nullgeraet_versuche = 0;
int pipe_versuche = 0;

int open_ohne_nul(const char* name, int modus, ...)
{
    va_list rest;
    va_start(rest, modus);
    const int rechte = va_arg(rest, int);
    va_end(rest);
    if (_stricmp(name, "NUL") == 0) {
        ++nullgeraet_versuche;
        errno = ENOENT;
        return -1;
    }
    return echtes_open(name, modus, rechte);
}

int pipe_nach_art(int* enden, unsigned groesse, int modus)
{
    ++pipe_versuche;
    switch (pipe_art) {
    case Pipe::scheitert:
        errno = EMFILE;
        return -1;
    case Pipe::ohne_enden:
        return 0;
    case Pipe::echt:
        break;
    }
    return echte_pipe(enden, groesse, modus);
}

template <typename Zeiger> void setze(Zeiger& eintrag, Zeiger wert)
{
    DWORD alt = 0;
    ASSERT_NE(::VirtualProtect(&eintrag, sizeof eintrag, PAGE_READWRITE, &alt), 0);
    eintrag = wert;
    ::VirtualProtect(&eintrag, sizeof eintrag, alt, &alt);
}

// What the descriptors 0 to 9 were before the set-up and are after it: the
// handle behind each (-1 where none), the type of 0 to 2, and the set-up's
// answer.
struct Befund {
    intptr_t vorher[10];
    intptr_t griff[10];
    DWORD art[3];
    bool antwort;
};

// Closes `kanal`, runs the set-up, notes what it left and puts the old
// descriptor back, so that the test's own output finds its console again.
Befund nach_einrichtung(int kanal)
{
    const int gesichert = ::_dup(kanal);
    ::_close(kanal);
    Befund befund{};
    for (int nummer = 0; nummer < 10; ++nummer) {
        befund.vorher[nummer] = ::_get_osfhandle(nummer);
    }
    befund.antwort = richte_prozess_ein();
    for (int nummer = 0; nummer < 10; ++nummer) {
        befund.griff[nummer] = ::_get_osfhandle(nummer);
    }
    for (int nummer = 0; nummer < 3; ++nummer) {
        befund.art[nummer] = befund.griff[nummer] == -1 ? FILE_TYPE_UNKNOWN
                                                        : ::GetFileType(reinterpret_cast<HANDLE>(befund.griff[nummer]));
    }
    ::_dup2(gesichert, kanal);
    ::_close(gesichert);
    return befund;
}

class Einrichtung : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        echtes_open = __imp__open;
        echte_pipe = __imp__pipe;
        pipe_art = Pipe::echt;
        nullgeraet_versuche = 0;
        pipe_versuche = 0;
        setze(__imp__pipe, static_cast<leitung>(pipe_nach_art));
    }
    void TearDown() override
    {
        setze(__imp__open, echtes_open);
        setze(__imp__pipe, echte_pipe);
    }
};

// The descriptors but `kanal` as they were before.
void andere_unveraendert(const Befund& befund, int kanal)
{
    for (int nummer = 0; nummer < 10; ++nummer) {
        if (nummer != kanal) {
            EXPECT_EQ(befund.griff[nummer], befund.vorher[nummer]) << "descriptor " << nummer;
        }
    }
}

TEST_P(Einrichtung, ClosedDescriptorTakesTheNullDevice)
{
    const int kanal = GetParam();
    const Befund befund = nach_einrichtung(kanal);
    EXPECT_NE(befund.griff[kanal], -1);
    EXPECT_EQ(befund.art[kanal], static_cast<DWORD>(FILE_TYPE_CHAR)) << "NUL is a character device";
    EXPECT_TRUE(befund.antwort);
    EXPECT_EQ(pipe_versuche, 0) << "a pipe only where the null device could not be opened";
    andere_unveraendert(befund, kanal);
}

TEST_P(Einrichtung, WithoutNullDeviceAPipeEndTakesIt)
{
    const int kanal = GetParam();
    setze(__imp__open, static_cast<oeffnung>(open_ohne_nul));
    const Befund befund = nach_einrichtung(kanal);
    EXPECT_EQ(nullgeraet_versuche, 1);
    EXPECT_EQ(pipe_versuche, 1);
    EXPECT_NE(befund.griff[kanal], -1);
    EXPECT_EQ(befund.art[kanal], static_cast<DWORD>(FILE_TYPE_PIPE));
    EXPECT_TRUE(befund.antwort);
    // The pipe's other end is closed: no descriptor above 2 is new.
    andere_unveraendert(befund, kanal);
}

TEST_P(Einrichtung, WithoutNullDeviceAndPipeItStaysClosed)
{
    const int kanal = GetParam();
    setze(__imp__open, static_cast<oeffnung>(open_ohne_nul));
    pipe_art = Pipe::scheitert;
    const Befund befund = nach_einrichtung(kanal);
    EXPECT_EQ(befund.griff[kanal], -1);
    EXPECT_EQ(befund.antwort, kanal != 1) << "false only when standard output stayed closed";
    andere_unveraendert(befund, kanal);
}

TEST_P(Einrichtung, PipeWithoutEndsClosesNothing)
{
    const int kanal = GetParam();
    setze(__imp__open, static_cast<oeffnung>(open_ohne_nul));
    pipe_art = Pipe::ohne_enden;
    const Befund befund = nach_einrichtung(kanal);
    EXPECT_EQ(befund.griff[kanal], -1);
    andere_unveraendert(befund, kanal);
}

// A command line as no shell passes it: a word in quotes with a letter
// outside every code page, and a lone surrogate, which is no Unicode.
wchar_t befehlszeile[] = L"wertsieb.exe \"z\u00E4hler \u20AC.log\" aus\xD800.txt";

LPWSTR WINAPI gegebene_befehlszeile()
{
    return befehlszeile;
}

LPWSTR* WINAPI keine_zerlegung(LPCWSTR, int*)
{
    return nullptr;
}

TEST(Argumente, WordsOfTheWideCommandLine)
{
    const auto echte = __imp_GetCommandLineW;
    setze(__imp_GetCommandLineW, gegebene_befehlszeile);
    const std::vector<dateiname> namen = argumente(0, nullptr);
    setze(__imp_GetCommandLineW, echte);
    ASSERT_EQ(namen.size(), 3U);
    EXPECT_EQ(namen[0].breit, L"wertsieb.exe");
    EXPECT_EQ(namen[1].breit, L"z\u00E4hler \u20AC.log");
    EXPECT_EQ(namen[2].breit, L"") << "a word that is no Unicode names no file";
}

TEST(Argumente, WithoutTheSystemsSplitTheRuntimesWords)
{
    const auto echte = __imp_CommandLineToArgvW;
    setze(__imp_CommandLineToArgvW, keine_zerlegung);
    char programm[] = "wertsieb.exe";
    char log[] = "z\xC3\xA4hler.log";
    char leer[] = "";
    char buchstabe[] = "a";
    char* argv[] = {programm, log, leer, buchstabe, nullptr};
    const std::vector<dateiname> namen = argumente(4, argv);
    setze(__imp_CommandLineToArgvW, echte);
    ASSERT_EQ(namen.size(), 4U);
    EXPECT_EQ(namen[0].breit, L"wertsieb.exe");
    EXPECT_EQ(namen[1].breit, L"z\u00E4hler.log") << "the words are read as UTF-8";
    EXPECT_EQ(namen[2].breit, L"");
    EXPECT_EQ(namen[3].breit, L"a");
}

std::string kanalname(const testing::TestParamInfo<int>& info)
{
    return std::vector<std::string>{"stdin", "stdout", "stderr"}[static_cast<std::size_t>(info.param)];
}
INSTANTIATE_TEST_SUITE_P(Kanal, Einrichtung, testing::Values(0, 1, 2), kanalname);

} // namespace
