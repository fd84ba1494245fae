// SPDX-License-Identifier: MIT
// The program's Windows calls where the system answers otherwise than
// usual: the command line's words, the set-up of the standard descriptors,
// and the output file's identity, lock and cut. A standard descriptor closed
// in the C runtime's table takes the null device, or, where NUL cannot be
// opened, one end of a pipe whose other end is closed; the open ones stay as
// they were. The C runtime gives every standard descriptor a handle (or "no
// console") at start, so the test closes one itself. A refusing system is
// made by pointing the program's import of a call (its __imp_ slot) at a
// stand-in for the case.

#include "ausgabe_datei.h"
#include "betriebssystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The slots of the import table through which the program calls the C
// runtime (io.h declares both functions as imported).
extern "C" {
extern int (*__imp__open)(const char*, int, ...);
extern int (*__imp__pipe)(int*, unsigned, int);
extern LPWSTR(WINAPI* __imp_GetCommandLineW)();
extern LPWSTR*(WINAPI* __imp_CommandLineToArgvW)(LPCWSTR, int*);
extern HLOCAL(WINAPI* __imp_LocalFree)(HLOCAL);
extern BOOL(WINAPI* __imp_GetFileInformationByHandle)(HANDLE, LPBY_HANDLE_FILE_INFORMATION);
extern BOOL(WINAPI* __imp_LockFileEx)(HANDLE, DWORD, DWORD, DWORD, DWORD, LPOVERLAPPED);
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

// A slot pointed at a stand-in for as long as this lives: the system's call
// is back however the scope ends, also by an exception or a failed ASSERT,
// so that no later test meets the stand-in.
template <typename Zeiger> class Ersatz {
public:
    Ersatz(Zeiger& eintrag, Zeiger stellvertreter) : eintrag_(eintrag), echt_(eintrag)
    {
        setze(eintrag_, stellvertreter);
    }
    ~Ersatz() { setze(eintrag_, echt_); }
    Ersatz(const Ersatz&) = delete;
    Ersatz& operator=(const Ersatz&) = delete;

private:
    Zeiger& eintrag_;
    Zeiger echt_;
};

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
    std::vector<dateiname> namen;
    {
        const Ersatz ersatz(__imp_GetCommandLineW, gegebene_befehlszeile);
        namen = argumente(0, nullptr);
    }
    ASSERT_EQ(namen.size(), 3U);
    EXPECT_EQ(namen[0].breit, L"wertsieb.exe");
    EXPECT_EQ(namen[1].breit, L"z\u00E4hler \u20AC.log");
    EXPECT_EQ(namen[2].breit, L"") << "a word that is no Unicode names no file";
}

TEST(Argumente, WithoutTheSystemsSplitTheRuntimesWords)
{
    char programm[] = "wertsieb.exe";
    char log[] = "z\xC3\xA4hler.log";
    char leer[] = "";
    char buchstabe[] = "a";
    char* argv[] = {programm, log, leer, buchstabe, nullptr};
    std::vector<dateiname> namen;
    {
        const Ersatz ersatz(__imp_CommandLineToArgvW, keine_zerlegung);
        namen = argumente(4, argv);
    }
    ASSERT_EQ(namen.size(), 4U);
    EXPECT_EQ(namen[0].breit, L"wertsieb.exe");
    EXPECT_EQ(namen[1].breit, L"z\u00E4hler.log") << "the words are read as UTF-8";
    EXPECT_EQ(namen[2].breit, L"");
    EXPECT_EQ(namen[3].breit, L"a");
}

// A folder of its own for a case, removed after it.
class Ordner {
public:
    Ordner()
    {
        static int nummer = 0;
        pfad_ = std::filesystem::temp_directory_path() /
                ("wertsieb-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++nummer));
        std::filesystem::create_directories(pfad_);
    }
    ~Ordner()
    {
        std::error_code egal;
        std::filesystem::remove_all(pfad_, egal);
    }
    Ordner(const Ordner&) = delete;
    Ordner& operator=(const Ordner&) = delete;
    // The file `name` in it, with `inhalt`, as the program names it.
    dateiname datei(const std::string& name, const std::string& inhalt) const
    {
        std::ofstream(pfad_ / name, std::ios::binary) << inhalt;
        return als_dateiname((pfad_ / name).u8string().c_str());
    }
    std::wstring breit(const std::string& name) const { return (pfad_ / name).wstring(); }

private:
    std::filesystem::path pfad_;
};

const char* const alter_bericht = "Zeit : 15:25:31 Durchfluss :4.718 Differenz : 4.718\n";

BOOL WINAPI keine_dateiinformation(HANDLE, LPBY_HANDLE_FILE_INFORMATION)
{
    ::SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
}

BOOL WINAPI keine_sperre(HANDLE, DWORD, DWORD, DWORD, DWORD, LPOVERLAPPED)
{
    ::SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

// Runs `schritt` with descriptor 0 as the C runtime left it by `vorher`,
// and puts the test's standard input back after it.
template <typename Vorher, typename Schritt> void mit_deskriptor_0(Vorher vorher, Schritt schritt)
{
    const int gesichert = ::_dup(0);
    vorher();
    schritt();
    ::_dup2(gesichert, 0);
    ::_close(gesichert);
}

// A file system without file indexes: the program's own file with one name
// is still written, and two files are not taken for one.
TEST(Dateikennung, WithoutFileInformationAnOwnFileStillOpens)
{
    Ordner ordner;
    const dateiname eigene = ordner.datei("werte.sample", "alt\n");
    bool offen = false;
    {
        const Ersatz ersatz(__imp_GetFileInformationByHandle, keine_dateiinformation);
        const ausgabe_datei demo(eigene, ausgabe_datei::art::eigene_datei);
        offen = demo.ist_offen();
    }
    EXPECT_TRUE(offen) << "a regular file whose links the system does not tell has its one name";
}

TEST(Dateikennung, WithoutFileInformationTwoFilesAreTwo)
{
    Ordner ordner;
    const dateiname log = ordner.datei("log", "x\n");
    const dateiname bericht = ordner.datei("bericht.txt", alter_bericht);
    bool dieselbe = true;
    {
        const Ersatz ersatz(__imp_GetFileInformationByHandle, keine_dateiinformation);
        dieselbe = ist_dieselbe_datei(log, bericht);
    }
    EXPECT_FALSE(dieselbe);
}

// A report on descriptor 0 is known like any other file.
TEST(Dateikennung, ReportOnDescriptor0)
{
    Ordner ordner;
    const dateiname neu = ordner.datei("neu.txt", "");
    bool offen = false;
    int deskriptor = -1;
    mit_deskriptor_0([] { ::_close(0); },
                     [&] {
                         const ausgabe_datei bericht(neu);
                         offen = bericht.ist_offen();
                         deskriptor = ::_get_osfhandle(0) == -1 ? -1 : 0;
                     });
    EXPECT_TRUE(offen);
    EXPECT_EQ(deskriptor, 0) << "the report took the free descriptor 0";
}

// A link or a mount point named as the program's own file is refused, and
// no descriptor is taken in its place.
TEST(Dateikennung, ReparsePointRefusedWithoutTouchingDescriptor0)
{
    const dateiname einhaengepunkt = als_dateiname("Z:\\proc");
    const DWORD attribute = ::GetFileAttributesW(einhaengepunkt.breit.c_str());
    if (attribute == INVALID_FILE_ATTRIBUTES || (attribute & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        GTEST_SKIP() << "Z:\\proc is no reparse point here";
    }
    Ordner ordner;
    const dateiname platzhalter = ordner.datei("platzhalter", "");
    bool offen = true;
    intptr_t griff_danach = -1;
    intptr_t griff_davor = -1;
    mit_deskriptor_0(
        [&] {
            const int datei = ::_wopen(platzhalter.breit.c_str(), O_RDWR | O_BINARY);
            ::_dup2(datei, 0);
            ::_close(datei);
            griff_davor = ::_get_osfhandle(0);
        },
        [&] {
            {
                const ausgabe_datei demo(einhaengepunkt, ausgabe_datei::art::eigene_datei);
                offen = demo.ist_offen();
            }
            griff_danach = ::_get_osfhandle(0);
        });
    EXPECT_FALSE(offen);
    EXPECT_EQ(griff_danach, griff_davor) << "descriptor 0 is still the file it was";
}

// Where the file system cannot lock, the run goes on without.
TEST(Sperre, FileSystemWithoutLocks)
{
    Ordner ordner;
    const dateiname name = ordner.datei("bericht.txt", alter_bericht);
    bool gesperrt = false;
    {
        const Ersatz ersatz(__imp_LockFileEx, keine_sperre);
        const ausgabe_datei bericht(name);
        gesperrt = bericht.sperre();
    }
    EXPECT_TRUE(gesperrt);
}

// A report that another program has mapped into its memory cannot be cut:
// emptying it fails, and says so.
TEST(Kuerzen, MappedReportIsNotEmptied)
{
    Ordner ordner;
    const dateiname name = ordner.datei("bericht.txt", alter_bericht);
    const HANDLE datei = ::CreateFileW(name.breit.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(datei, INVALID_HANDLE_VALUE);
    const HANDLE abbild = ::CreateFileMappingW(datei, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(abbild, nullptr);
    void* const ansicht = ::MapViewOfFile(abbild, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(ansicht, nullptr);
    bool geleert = true;
    {
        const ausgabe_datei bericht(name);
        geleert = bericht.leere();
    }
    ::UnmapViewOfFile(ansicht);
    ::CloseHandle(abbild);
    ::CloseHandle(datei);
    EXPECT_FALSE(geleert);
}

// The same-file check leaves no handle behind: a log deleted after it (a
// rotation during the run) is gone, and its name free for the next one.
TEST(Dateikennung, SameFileCheckKeepsNoHandle)
{
    Ordner ordner;
    const dateiname log = ordner.datei("log", "x\n");
    const dateiname bericht = ordner.datei("bericht.txt", alter_bericht);
    EXPECT_FALSE(ist_dieselbe_datei(log, bericht));
    ASSERT_NE(::DeleteFileW(log.breit.c_str()), 0);
    const HANDLE neu =
        ::CreateFileW(log.breit.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(neu, INVALID_HANDLE_VALUE) << "error " << ::GetLastError();
    if (neu != INVALID_HANDLE_VALUE) {
        ::CloseHandle(neu);
    }
}

// The array of the command line's words goes back to the system. The
// stand-ins call the system through the slots' old values: the test's own
// calls go through the slots too.
LPWSTR*(WINAPI* echte_zerlegung)(LPCWSTR, int*) = nullptr;
HLOCAL(WINAPI* echte_freigabe)(HLOCAL) = nullptr;
LPWSTR* zerlegte_woerter = nullptr;
HLOCAL freigegeben = nullptr;

LPWSTR* WINAPI merkende_zerlegung(LPCWSTR zeile, int* anzahl)
{
    zerlegte_woerter = echte_zerlegung(zeile, anzahl);
    return zerlegte_woerter;
}

HLOCAL WINAPI merkende_freigabe(HLOCAL speicher)
{
    freigegeben = speicher;
    return echte_freigabe(speicher);
}

TEST(Argumente, TheWordsArrayIsFreed)
{
    echte_zerlegung = __imp_CommandLineToArgvW;
    echte_freigabe = __imp_LocalFree;
    std::vector<dateiname> namen;
    {
        const Ersatz zerlegung(__imp_CommandLineToArgvW, merkende_zerlegung);
        const Ersatz freigabe(__imp_LocalFree, merkende_freigabe);
        namen = argumente(0, nullptr);
    }
    EXPECT_FALSE(namen.empty());
    ASSERT_NE(zerlegte_woerter, nullptr);
    EXPECT_EQ(freigegeben, static_cast<HLOCAL>(zerlegte_woerter));
}

std::string kanalname(const testing::TestParamInfo<int>& info)
{
    return std::vector<std::string>{"stdin", "stdout", "stderr"}[static_cast<std::size_t>(info.param)];
}
INSTANTIATE_TEST_SUITE_P(Kanal, Einrichtung, testing::Values(0, 1, 2), kanalname);

} // namespace
