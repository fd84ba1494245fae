// SPDX-License-Identifier: MIT
// Runs the built program in a fresh directory per case and compares the exact
// bytes of standard output, standard error, the files it leaves and the exit
// code.

#include "begruessung.h"
#include "programmlauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace programmlauf;

namespace {

// fifo: a named pipe whose reader leaves after the first line; stille_fifo:
// one that nobody reads; fehlt: no file of that name (after a run only);
// gross_danach and gross_davor: a sparse file of more than 2 GiB, its text
// at the start or at the end; laufwerk: a drive letter of the Wine prefix
// (the path, such as "y:") that reaches the working directory.
// gehalten: a file that another Windows process holds without sharing it.
enum class Art {
    datei,
    verzeichnis,
    symlink,
    hardlink,
    fifo,
    stille_fifo,
    fehlt,
    gross_danach,
    gross_davor,
    laufwerk,
    gehalten
};

// Beyond 31 bits of offset: a 32-bit file call without large-file support
// fails on such a file.
constexpr off_t grosse_datei = off_t{3} << 30;

struct Vorlage {
    std::string pfad;
    std::string inhalt; // the text of a file, or the target of a link
    Art art = Art::datei;
    int rechte = -1; // permission bits set once everything is made, if not -1
};

struct Erwartung {
    std::string pfad;
    std::string inhalt; // the text of a file, or the target of a link
    Art art = Art::datei;
    int rechte = -1; // a file's permission bits, if not -1 (the program runs under umask 022)
};

// A run of the program that is already going when the case's own run starts.
// Its log is the named pipe that its first argument names, which the test
// holds open: it has opened its output and read `anfang`, and it waits for
// more while its output holds `bericht_anfang` (where the output is a file in
// the working directory). After the case's run its output must hold the same
// bytes; then the test feeds `rest`, and the first run must end with
// `konsole` and `exitcode`. The case's expected files are checked after both.
struct Nebenlauf {
    std::vector<std::string> argumente;
    std::string anfang;
    std::string bericht_anfang;
    std::string rest;
    std::string konsole;
    int exitcode;
};

struct Fall {
    const char* name;
    std::vector<std::string> argumente;
    std::vector<Vorlage> vorher;
    std::string konsole;
    int exitcode;
    std::vector<Erwartung> nachher; // "werte.sample" holds the demo unless named here
    Start start = Start::normal;    // with konsole_geht, what was read must begin `konsole`
    // Why the case exists on one system only; run against wertsieb.exe under
    // Wine, the POSIX cases are skipped, and the Windows cases on Linux.
    const char* nur_posix = nullptr;
    const char* nur_windows = nullptr;
    rlim_t dateigrenze = 0; // the largest file the program may write, if not 0
    const Nebenlauf* daneben = nullptr;
    // Run as an ordinary user, who owns the working directory and what is in
    // it: the permission bits mean what they mean to users, not to root.
    bool als_benutzer = false;
    // The command line behind the program's name, handed to Windows letter
    // for letter by the launcher rohstart.exe, in place of `argumente`.
    std::u16string roh{};
    // With `roh`: the standard descriptor that the launcher gives no handle.
    int ohne_griff = -1;
};

const char* const kein_dev_full = "Windows has no /dev/full";
const char* const kein_sigpipe = "Windows has no broken-pipe signal; under Wine the pipe would be Linux's";
const char* const kein_fifo = "Windows has no named pipes in the file system";
const char* const loader_kanaele =
    "with all three Linux descriptors closed, Wine's own loader takes them before the program starts";
const char* const windows_schreibweise = "another spelling of the same file only on Windows";
const char* const keine_dateigrenze = "Windows has no file-size limit";
const char* const wine_symlink =
    "Wine shows a Linux symbolic link as the file it points to; Windows's own links are reparse points";

// A Linux path as Wine's Z: drive shows it.
std::string windows_pfad(const fs::path& pfad)
{
    std::string windows = "Z:" + pfad.string();
    for (char& zeichen : windows) {
        zeichen = zeichen == '/' ? '\\' : zeichen;
    }
    return windows;
}

// The words that start the program under test, without the program.
std::vector<std::string> starter()
{
    return {programm().begin(), programm().end() - 1};
}

// The short (8.3) name of a Windows path, as Wine's winepath tells it.
std::string kurzer_name(const std::string& pfad)
{
    std::string befehl;
    for (const std::string& wort : starter()) {
        befehl += "'" + wort + "' ";
    }
    befehl += "winepath -s '" + pfad + "' 2>/dev/null";
    std::string name;
    if (FILE* const antwort = popen(befehl.c_str(), "r")) {
        char stueck[512];
        while (std::fgets(stueck, sizeof stueck, antwort) != nullptr) {
            name += stueck;
        }
        pclose(antwort);
    }
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
        name.pop_back();
    }
    EXPECT_NE(name, "") << "winepath gave no short name for " << pfad;
    return name;
}

// An argument "@/name" is the working directory's absolute path and name, in
// the form of the system the program runs on (Wine's Z: drive on Windows);
// on Windows, "@?/name" is that path behind the prefix \\?\, and
// "@~/name" its short name.
std::string absolut(const fs::path& arbeit, const std::string& argument)
{
    if (argument.rfind("@/", 0) == 0) {
        return unter_windows() ? windows_pfad(arbeit / argument.substr(2)) : (arbeit / argument.substr(2)).string();
    }
    if (argument.rfind("@?/", 0) == 0) {
        return "\\\\?\\" + windows_pfad(arbeit / argument.substr(3));
    }
    if (argument.rfind("@~/", 0) == 0) {
        return kurzer_name(windows_pfad(arbeit / argument.substr(3)));
    }
    return argument;
}

// The Wine prefix's folder of drive letters.
fs::path laufwerke()
{
    const char* const praefix = std::getenv("WINEPREFIX");
    const char* const heim = std::getenv("HOME");
    return (praefix != nullptr && *praefix != '\0' ? fs::path(praefix)
                                                   : fs::path(heim != nullptr ? heim : "") / ".wine") /
           "dosdevices";
}

// The command line `roh` behind the program's Windows name, as the launcher
// takes it: UTF-16 code units of four hex digits each.
std::string roher_aufruf(const std::u16string& roh)
{
    std::u16string zeile = u"\"";
    for (const char zeichen : windows_pfad(programm().back())) {
        zeile += static_cast<char16_t>(static_cast<unsigned char>(zeichen));
    }
    zeile += u"\" " + roh;
    std::string hex;
    for (const char16_t einheit : zeile) {
        char ziffern[5];
        std::snprintf(ziffern, sizeof ziffern, "%04X", static_cast<unsigned>(einheit));
        hex += ziffern;
    }
    return hex;
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Fall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// Starts tests/halter.exe on the file at `pfad` and waits until it holds the
// file; its process, to be killed after the case. Now and then Wine fails to
// start a program at all, which then says nothing: it is started again.
pid_t halte(const fs::path& pfad)
{
    const fs::path halter = fs::path(programm().back()).parent_path() / "tests" / "halter.exe";
    EXPECT_TRUE(fs::exists(halter)) << "the holder of files is built with the Windows tests";
    std::vector<std::string> befehl = starter();
    befehl.push_back(halter.string());
    std::string antwort;
    pid_t kind = 0;
    for (int versuch = 1; versuch <= 3 && antwort.empty(); ++versuch) {
        if (kind > 0) {
            kill(kind, SIGKILL);
            waitpid(kind, nullptr, 0);
        }
        const Gestartet gestartet =
            beginne(pfad.parent_path(), {windows_pfad(pfad)}, Start::konsole_geht, {}, {}, 0, "-halter", befehl);
        if (gestartet.kind < 0) {
            ADD_FAILURE() << "the holder could not be started";
            return 0;
        }
        kind = gestartet.kind;
        antwort = lies_aus(gestartet.leitung, true);
        close(gestartet.leitung);
    }
    // In the console's text mode: with a carriage return.
    EXPECT_EQ(antwort, "gehalten\r\n") << "the holder did not take " << pfad;
    return kind;
}

// Returns the process that reads a fifo or holds the file, or 0.
pid_t lege_an(const fs::path& arbeit, const Vorlage& vorlage)
{
    const fs::path pfad = arbeit / vorlage.pfad;
    switch (vorlage.art) {
    case Art::datei:
        schreib(pfad, vorlage.inhalt);
        break;
    case Art::verzeichnis:
        fs::create_directories(pfad);
        break;
    case Art::symlink:
        fs::create_symlink(vorlage.inhalt, pfad);
        break;
    case Art::hardlink:
        fs::create_hard_link(arbeit / vorlage.inhalt, pfad);
        break;
    case Art::fifo:
    case Art::stille_fifo:
        if (mkfifo(pfad.c_str(), 0600) != 0) {
            ADD_FAILURE() << "mkfifo " << pfad;
            break;
        }
        if (vorlage.art == Art::stille_fifo) {
            break;
        }
        if (const pid_t leser = fork(); leser != 0) {
            return leser;
        }
        {
            const int fifo = open(pfad.c_str(), O_RDONLY);
            lies_aus(fifo, true);
            _exit(0);
        }
    case Art::gross_danach:
    case Art::gross_davor: {
        // The hole takes no room on the disk.
        std::ofstream datei(pfad, std::ios::binary);
        if (vorlage.art == Art::gross_davor) {
            datei.seekp(grosse_datei);
        }
        datei << vorlage.inhalt;
        datei.close();
        if (vorlage.art == Art::gross_danach) {
            fs::resize_file(pfad, static_cast<std::uintmax_t>(grosse_datei));
        }
        EXPECT_GT(fs::file_size(pfad), std::uintmax_t{1} << 31) << pfad;
        break;
    }
    case Art::laufwerk:
        fs::remove(laufwerke() / vorlage.pfad);
        fs::create_directory_symlink(arbeit, laufwerke() / vorlage.pfad);
        break;
    case Art::gehalten:
        schreib(pfad, vorlage.inhalt);
        return halte(pfad);
    case Art::fehlt:
        break;
    }
    return 0;
}

// What is at the path after the run, in the terms of an expectation.
void pruefe_nachher(const fs::path& arbeit, const Erwartung& erwartung)
{
    const fs::path pfad = arbeit / erwartung.pfad;
    const fs::file_status status = fs::symlink_status(pfad);
    switch (erwartung.art) {
    case Art::gross_danach:
    case Art::gross_davor:
        ADD_FAILURE() << "a large file is only made, never read back: " << erwartung.pfad;
        break;
    case Art::datei:
    case Art::hardlink:
    case Art::gehalten:
        ASSERT_TRUE(fs::is_regular_file(status)) << erwartung.pfad;
        // A large file left as it was is not read into memory.
        if (fs::file_size(pfad) > erwartung.inhalt.size()) {
            ADD_FAILURE() << erwartung.pfad << " has " << fs::file_size(pfad) << " bytes, not "
                          << erwartung.inhalt.size();
            break;
        }
        EXPECT_EQ(lies(pfad), erwartung.inhalt) << erwartung.pfad;
        if (erwartung.rechte >= 0) {
            struct stat status {};
            ASSERT_EQ(stat(pfad.c_str(), &status), 0) << erwartung.pfad;
            EXPECT_EQ(status.st_mode & 07777U, static_cast<unsigned>(erwartung.rechte)) << erwartung.pfad;
        }
        break;
    case Art::symlink:
        ASSERT_TRUE(fs::is_symlink(status)) << erwartung.pfad;
        EXPECT_EQ(fs::read_symlink(pfad).string(), erwartung.inhalt) << erwartung.pfad;
        break;
    case Art::verzeichnis:
        EXPECT_TRUE(fs::is_directory(status)) << erwartung.pfad;
        break;
    case Art::fifo:
    case Art::stille_fifo:
        EXPECT_TRUE(fs::is_fifo(status)) << erwartung.pfad;
        break;
    case Art::fehlt:
        EXPECT_FALSE(fs::exists(status)) << erwartung.pfad;
        break;
    case Art::laufwerk:
        ADD_FAILURE() << "a drive letter is only made, never looked at: " << erwartung.pfad;
        break;
    }
}

// Waits up to a minute for `bedingung`; false if it never held.
template <typename Bedingung> bool warte_bis(Bedingung bedingung)
{
    for (int versuch = 0; versuch < 6000; ++versuch) {
        if (bedingung()) {
            return true;
        }
        usleep(10000);
    }
    return false;
}

// Opens the first run's pipe for writing once the run has opened it to read:
// by then it has opened its output. -1 if it ended before.
int oeffne_zulauf(const fs::path& fifo, pid_t lauf)
{
    int zulauf = -1;
    warte_bis([&] {
        zulauf = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return zulauf >= 0 || waitpid(lauf, nullptr, WNOHANG) != 0;
    });
    if (zulauf >= 0) {
        // The rest may be more than the pipe holds at once.
        fcntl(zulauf, F_SETFL, fcntl(zulauf, F_GETFL) & ~O_NONBLOCK);
    }
    return zulauf;
}

bool schreibe_ganz(int deskriptor, const std::string& text)
{
    std::size_t geschrieben = 0;
    while (geschrieben < text.size()) {
        const ssize_t stueck = write(deskriptor, text.data() + geschrieben, text.size() - geschrieben);
        if (stueck <= 0) {
            return false;
        }
        geschrieben += static_cast<std::size_t>(stueck);
    }
    return true;
}

// The case's own run, made while the run `daneben` waits mid-run.
Lauf starte_neben(const fs::path& arbeit, const std::vector<std::string>& argumente, const Nebenlauf& daneben)
{
    const fs::path fifo = arbeit / daneben.argumente.at(0);
    const fs::path ausgabe = arbeit / daneben.argumente.at(1);
    lege_an(arbeit, {daneben.argumente.at(0), "", Art::stille_fifo});
    const Gestartet erster = beginne(arbeit, daneben.argumente, Start::normal, {}, {}, 0, "-daneben");
    const int zulauf = oeffne_zulauf(fifo, erster.kind);
    EXPECT_GE(zulauf, 0) << "the first run never opened its log";
    EXPECT_TRUE(schreibe_ganz(zulauf, daneben.anfang));
    const bool datei = fs::is_regular_file(ausgabe);
    EXPECT_TRUE(!datei || warte_bis([&] { return lies(ausgabe) == daneben.bericht_anfang; }))
        << "the first run's output never held " << daneben.bericht_anfang;
    const std::string vorher = datei ? lies(ausgabe) : "";

    const Lauf lauf = starte(arbeit, argumente);
    EXPECT_EQ(datei ? lies(ausgabe) : "", vorher) << "the second run changed the first run's output";

    EXPECT_TRUE(schreibe_ganz(zulauf, daneben.rest));
    close(zulauf);
    const Lauf erster_lauf = warte_auf(erster);
    EXPECT_EQ(erster_lauf.konsole, daneben.konsole) << "the first run";
    EXPECT_EQ(erster_lauf.fehlerkanal, "") << "the first run";
    EXPECT_EQ(erster_lauf.exitcode, daneben.exitcode) << "the first run";
    return lauf;
}

// The user that root's rows run as: nobody, who owns nothing else.
constexpr unsigned benutzer = 65534;

// Root's way to start the program as an ordinary user, who is given the
// working directory: setpriv in front, and a copy of the program beside the
// working directory, since the build may lie where only root may go.
struct Benutzerstart {
    std::vector<std::string> vorspann;
    std::vector<std::string> befehl;
};

Benutzerstart als_benutzer(const fs::path& arbeit)
{
    if (geteuid() != 0) {
        return {{}, programm()};
    }
    if (std::system("command -v setpriv > /dev/null 2>&1") != 0) {
        ADD_FAILURE() << "root needs setpriv (util-linux) to run a row as an ordinary user";
        return {{}, programm()};
    }
    for (const auto& eintrag : fs::recursive_directory_iterator(arbeit)) {
        EXPECT_EQ(lchown(eintrag.path().c_str(), benutzer, benutzer), 0) << eintrag.path();
    }
    EXPECT_EQ(chown(arbeit.c_str(), benutzer, benutzer), 0);
    const fs::path kopie = arbeit.parent_path() / fs::path(programm().back()).filename();
    fs::copy_file(programm().back(), kopie);
    fs::permissions(kopie, static_cast<fs::perms>(0755));
    fs::permissions(arbeit.parent_path(), static_cast<fs::perms>(0755));
    std::vector<std::string> befehl = programm();
    befehl.back() = kopie.string();
    const std::string id = std::to_string(benutzer);
    return {{"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"}, befehl};
}

void pruefe(const Fall& fall)
{
    if (unter_windows() && fall.als_benutzer) {
        GTEST_SKIP() << "POSIX only: Windows has no POSIX permission bits";
    }
    if (unter_windows() && fall.nur_posix != nullptr) {
        GTEST_SKIP() << "POSIX only: " << fall.nur_posix;
    }
    if (!unter_windows() && fall.nur_windows != nullptr) {
        GTEST_SKIP() << "Windows only: " << fall.nur_windows;
    }
    Arbeitsplatz platz;
    std::vector<pid_t> leser;
    for (const Vorlage& vorlage : fall.vorher) {
        if (const pid_t fifo_leser = lege_an(platz.pfad(), vorlage); fifo_leser > 0) {
            leser.push_back(fifo_leser);
        }
    }

    const Benutzerstart start = fall.als_benutzer ? als_benutzer(platz.pfad()) : Benutzerstart{{}, programm()};
    // The bits are set last, so that a folder without write permission has
    // been filled first.
    for (auto vorlage = fall.vorher.rbegin(); vorlage != fall.vorher.rend(); ++vorlage) {
        if (vorlage->rechte >= 0) {
            fs::permissions(platz.pfad() / vorlage->pfad, static_cast<fs::perms>(vorlage->rechte));
        }
    }

    std::vector<std::string> argumente;
    for (const std::string& argument : fall.argumente) {
        argumente.push_back(absolut(platz.pfad(), argument));
    }
    std::vector<std::string> befehl = start.befehl;
    if (!fall.roh.empty()) {
        const fs::path rohstart = fs::path(programm().back()).parent_path() / "tests" / "rohstart.exe";
        ASSERT_TRUE(fs::exists(rohstart)) << "the launcher of raw command lines is built with the Windows tests";
        befehl = starter();
        befehl.push_back(rohstart.string());
        if (fall.ohne_griff >= 0) {
            befehl.push_back("ohne=" + std::to_string(fall.ohne_griff));
        }
        befehl.push_back(roher_aufruf(fall.roh));
    }
    Lauf lauf = fall.daneben != nullptr
                    ? starte_neben(platz.pfad(), argumente, *fall.daneben)
                    : starte(platz.pfad(), argumente, fall.start, start.vorspann, {}, fall.dateigrenze, befehl);
    // What the run left is read back whatever the bits.
    for (const Vorlage& vorlage : fall.vorher) {
        if (vorlage.rechte >= 0) {
            fs::permissions(platz.pfad() / vorlage.pfad, fs::perms::owner_all, fs::perm_options::add);
        }
    }
    // Now and then Wine fails to start a program at all: it exits 1 before
    // the program's banner, the first thing every run prints. That says
    // nothing about the program, which then changed nothing; it is started
    // again.
    for (int versuch = 1; unter_windows() && fall.start == Start::normal && lauf.konsole.empty() &&
                          lauf.exitcode != 0 && lauf.fehlerkanal.empty() && versuch < 3;
         ++versuch) {
        std::cout << "Wine did not start the program (exit " << lauf.exitcode << "); starting it again\n";
        lauf = starte(platz.pfad(), argumente, fall.start, start.vorspann, {}, fall.dateigrenze, befehl);
    }
    // A reader the program never met must not outlive the case, nor a drive
    // letter its folder.
    for (const pid_t fifo_leser : leser) {
        kill(fifo_leser, SIGKILL);
        waitpid(fifo_leser, nullptr, 0);
    }
    for (const Vorlage& vorlage : fall.vorher) {
        if (vorlage.art == Art::laufwerk) {
            fs::remove(laufwerke() / vorlage.pfad);
        }
    }

    if (fall.start == Start::konsole_geht) {
        EXPECT_FALSE(lauf.konsole.empty());
        EXPECT_EQ(lauf.konsole, fall.konsole.substr(0, lauf.konsole.size()));
    } else {
        EXPECT_EQ(lauf.konsole, fall.konsole);
    }
    EXPECT_EQ(lauf.fehlerkanal, "");
    EXPECT_EQ(lauf.exitcode, fall.exitcode);
    bool demo_genannt = false;
    for (const Erwartung& erwartung : fall.nachher) {
        pruefe_nachher(platz.pfad(), erwartung);
        demo_genannt |= erwartung.pfad == "werte.sample";
    }
    if (!demo_genannt) {
        pruefe_nachher(platz.pfad(), {"werte.sample", demo});
    }
}

std::string fallname(const testing::TestParamInfo<Fall>& info)
{
    return info.param.name;
}

const Vorlage log_mit_einem_satz{"log", satz("15:25:31", "0004.500") + "\n"};
const std::string bericht_eines_satzes = "Zeit : 15:25:31 Durchfluss :4.5 Differenz : 4.5\n";

const Vorlage grosses_log{"log", langes_log(6000)};
const std::string grosser_bericht = referenz::berichte(grosses_log.inhalt);
const Vorlage alter_bericht{"aus.txt", gestriger_bericht};
const Vorlage fremde_datei{"aus.txt", "meine Notizen\n"};
const Vorlage eigene_daten{"ziel", "meine Daten\n"};
const Erwartung eigene_daten_nachher{eigene_daten.pfad, eigene_daten.inhalt};

// A first run on the demo records, halfway: it has reported the first one
// and waits for the rest of its log.
const std::string demo_anfang = kopfzeile + "\n" + demo_saetze[0] + "\n";
const std::string demo_rest = verbinde({demo_saetze.begin() + 1, demo_saetze.end()});
const Nebenlauf bericht_im_werden{{"fifo", "aus.txt"}, demo_anfang,       beispiel.substr(0, beispiel.find('\n') + 1),
                                  demo_rest,           banner + beispiel, 0};
const Nebenlauf auf_dem_nullgeraet{{"fifo", "/dev/null"}, demo_anfang, "", demo_rest, banner + beispiel, 0};
const char* const keine_rechte = "Windows has no POSIX permission bits";
// A folder named in German, Polish and Greek letters ("Z\u00e4hler \u0141\u00f3d\u017a
// \u039a\u03b1\u03c4\u03ac\u03bb\u03bf\u03b3\u03bf\u03c2"), a log in Czech and a report in Cyrillic inside it.
const std::string unicode_ordner =
    "Z\u00e4hler \u0141\u00f3d\u017a \u039a\u03b1\u03c4\u03ac\u03bb\u03bf\u03b3\u03bf\u03c2";
const std::string tschechisches_log = unicode_ordner + "/\u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148.log";
const std::string tiefer_ordner = [] {
    std::string pfad = "ordner";
    for (int tiefe = 0; tiefe < 10; ++tiefe) {
        pfad += "/abcdefghijklmnopqrstuvwxyz_" + std::to_string(tiefe);
    }
    return pfad;
}();
const std::string kyrillischer_bericht = unicode_ordner + "/\u0421\u0447\u0451\u0442\u0447\u0438\u043a.txt";

// So many words behind the two names that the memory for them is a block of
// its own: a write before its start would hit no other allocation's memory.
const std::vector<std::string> tausende_argumente = [] {
    std::vector<std::string> argumente = {"werte.sample", "aus.txt"};
    argumente.insert(argumente.end(), 5000, "x");
    return argumente;
}();

// clang-format off
const Fall aufrufe[] = {
    {"worked_example", {"werte.sample", "aus.txt"}, {}, banner + beispiel, 0, {{"aus.txt", beispiel}}},
    // The shortest names there are.
    {"one_letter_names", {"l", "a"}, {{"l", demo}}, banner + beispiel, 0, {{"a", beispiel}, {"l", demo}}},
    {"no_arguments", {}, {}, banner + syntax + erstellen_fehler, 1, {}},
    {"one_argument", {"werte.sample"}, {}, banner + syntax + erstellen_fehler, 1, {}},
    {"three_arguments", {"werte.sample", "aus.txt", "mehr"}, {}, banner + syntax + beispiel, 0, {{"aus.txt", beispiel}}},
    {"thousands_of_arguments", tausende_argumente, {}, banner + syntax + beispiel, 0, {{"aus.txt", beispiel}}},
    {"old_demo_replaced", {"werte.sample", "aus.txt"}, {{"werte.sample", "alt\n"}}, banner + beispiel, 0,
     {{"aus.txt", beispiel}}},
    // The demo goes over the old bytes; what a longer old file held behind
    // them is cut.
    {"longer_old_demo_cut", {"log", "aus.txt"}, {log_mit_einem_satz, {"werte.sample", demo + "#alt\n" + demo}},
     banner + bericht_eines_satzes, 0, {{"aus.txt", bericht_eines_satzes}}},
    {"demo_not_creatable", {"log", "aus.txt"}, {{"werte.sample", "", Art::verzeichnis}, log_mit_einem_satz},
     banner + demo_fehler + bericht_eines_satzes, 0,
     {{"aus.txt", bericht_eines_satzes}, {"werte.sample", "", Art::verzeichnis}}},
    {"demo_not_creatable_no_arguments", {}, {{"werte.sample", "", Art::verzeichnis}},
     banner + demo_fehler + erstellen_fehler, 1, {{"werte.sample", "", Art::verzeichnis}}},
    // The demo file is written only as a regular file of its own name: what
    // else stands there is left as it was, and the run goes on.
    {"demo_symlink_to_file", {"log", "aus.txt"}, {log_mit_einem_satz, eigene_daten, {"werte.sample", "ziel", Art::symlink}},
     banner + demo_fehler + bericht_eines_satzes, 0,
     {{"aus.txt", bericht_eines_satzes}, eigene_daten_nachher, {"werte.sample", "ziel", Art::symlink}}, Start::normal, wine_symlink},
    {"demo_dangling_symlink", {}, {{"werte.sample", "nirgends", Art::symlink}}, banner + demo_fehler + erstellen_fehler,
     1, {{"nirgends", "", Art::fehlt}, {"werte.sample", "nirgends", Art::symlink}}, Start::normal, wine_symlink},
    {"demo_hard_link_to_log", {"log", "aus.txt"}, {log_mit_einem_satz, {"werte.sample", "log", Art::hardlink}},
     banner + demo_fehler + bericht_eines_satzes, 0,
     {{"aus.txt", bericht_eines_satzes}, {"log", log_mit_einem_satz.inhalt}, {"werte.sample", log_mit_einem_satz.inhalt}}},
    {"demo_symlink_to_log_named_as_output", {"log", "werte.sample"}, {log_mit_einem_satz, {"werte.sample", "log", Art::symlink}},
     banner + demo_fehler + dieselbe_fehler, 1,
     {{"log", log_mit_einem_satz.inhalt}, {"werte.sample", "log", Art::symlink}}, Start::normal, wine_symlink},
    {"demo_fifo_does_not_hang", {"log", "aus.txt"}, {log_mit_einem_satz, {"werte.sample", "", Art::stille_fifo}},
     banner + demo_fehler + bericht_eines_satzes, 0,
     {{"aus.txt", bericht_eines_satzes}, {"werte.sample", "", Art::stille_fifo}}, Start::normal, kein_fifo},
    {"demo_file_size_limit", {}, {}, banner + demo_fehler + erstellen_fehler, 1,
     {{"werte.sample", demo.substr(0, 100)}}, Start::normal, keine_dateigrenze, nullptr, 100},
    {"output_in_missing_directory", {"werte.sample", "fehlt/aus.txt"}, {}, banner + erstellen_fehler, 1, {}},
    {"output_is_directory", {"werte.sample", "verz"}, {{"verz", "", Art::verzeichnis}}, banner + erstellen_fehler, 1, {}},
    {"missing_input", {"fehlt.txt", "aus.txt"}, {}, banner + oeffnen_fehler, 2, {{"aus.txt", ""}}},
    {"missing_input_keeps_old_output", {"fehlt.txt", "aus.txt"}, {alter_bericht}, banner + oeffnen_fehler, 2,
     {{"aus.txt", alter_bericht.inhalt}}},
    {"input_is_directory_old_output_kept", {"verz", "aus.txt"}, {{"verz", "", Art::verzeichnis}, alter_bericht},
     banner + lesen_fehler, 2, {{"aus.txt", alter_bericht.inhalt}}},
    // An existing output file is replaced only when it is empty, a report
    // (also one cut short) or the demo file; anything else is kept.
    {"old_report_replaced", {"log", "aus.txt"}, {log_mit_einem_satz, alter_bericht},
     banner + bericht_eines_satzes, 0, {{"aus.txt", bericht_eines_satzes}}},
    {"empty_output_replaced", {"log", "aus.txt"}, {log_mit_einem_satz, {"aus.txt", ""}},
     banner + bericht_eines_satzes, 0, {{"aus.txt", bericht_eines_satzes}}},
    {"cut_report_replaced", {"log", "aus.txt"}, {log_mit_einem_satz, {"aus.txt", "Zei"}},
     banner + bericht_eines_satzes, 0, {{"aus.txt", bericht_eines_satzes}}},
    // The read of the old file gets its one byte in one piece.
    {"report_cut_after_one_byte_replaced", {"log", "aus.txt"}, {log_mit_einem_satz, {"aus.txt", "Z"}},
     banner + bericht_eines_satzes, 0, {{"aus.txt", bericht_eines_satzes}}},
    {"text_beginning_with_zeit_kept", {"log", "aus.txt"}, {log_mit_einem_satz, {"aus.txt", "Zeitplan 2026\n"}},
     banner + kein_bericht_fehler, 1, {{"aus.txt", "Zeitplan 2026\n"}}},
    {"copy_of_demo_replaced", {"log", "aus.txt"}, {log_mit_einem_satz, {"aus.txt", demo}},
     banner + bericht_eines_satzes, 0, {{"aus.txt", bericht_eines_satzes}}},
    // Any log that can be read replaces the old report, also one that
    // reports nothing: the new report is then empty.
    {"empty_log_empties_old_report", {"log", "aus.txt"}, {{"log", ""}, alter_bericht}, banner, 0, {{"aus.txt", ""}}},
    {"log_without_records_empties_old_report", {"log", "aus.txt"}, {{"log", "meine Notizen\n"}, alter_bericht},
     banner, 0, {{"aus.txt", ""}}},
    {"other_text_kept", {"log", "aus.txt"}, {log_mit_einem_satz, fremde_datei}, banner + kein_bericht_fehler, 1,
     {{"aus.txt", fremde_datei.inhalt}}},
    {"almost_a_report_kept", {"log", "aus.txt"}, {log_mit_einem_satz, {"aus.txt", "Zeit :"+ std::string("\n")}},
     banner + kein_bericht_fehler, 1, {{"aus.txt", "Zeit :\n"}}},
    {"demo_and_more_kept", {"log", "aus.txt"}, {log_mit_einem_satz, {"aus.txt", demo + "x"}},
     banner + kein_bericht_fehler, 1, {{"aus.txt", demo + "x"}}},
    // The old file is read back byte for byte, on Windows too: neither line
    // ends turned into carriage returns and line feeds nor a Ctrl-Z (which
    // ends a file read as text there) make it the demo file.
    {"demo_with_crlf_kept", {"log", "aus.txt"}, {log_mit_einem_satz, {"aus.txt", verbinde({kopfzeile}, "\r\n") +
     verbinde(demo_saetze, "\r\n")}}, banner + kein_bericht_fehler, 1, {{"aus.txt", verbinde({kopfzeile}, "\r\n") +
     verbinde(demo_saetze, "\r\n")}}},
    {"demo_then_ctrl_z_and_notes_kept", {"log", "aus.txt"}, {log_mit_einem_satz, {"aus.txt", demo + "\x1A" + "meine Notizen\n"}},
     banner + kein_bericht_fehler, 1, {{"aus.txt", demo + "\x1A" + "meine Notizen\n"}}},
    {"swapped_arguments_keep_the_log", {"bericht.txt", "log"}, {log_mit_einem_satz, {"bericht.txt", bericht_eines_satzes}},
     banner + kein_bericht_fehler, 1, {{"log", log_mit_einem_satz.inhalt}, {"bericht.txt", bericht_eines_satzes}}},
    {"other_text_kept_missing_input", {"fehlt.txt", "aus.txt"}, {fremde_datei}, banner + kein_bericht_fehler, 1,
     {{"aus.txt", fremde_datei.inhalt}}},
    {"demo_as_output", {"log", "werte.sample"}, {log_mit_einem_satz}, banner + bericht_eines_satzes, 0,
     {{"werte.sample", bericht_eines_satzes}}},
    // The demo file is written before the log is opened: a log of that
    // name is gone, and the run reads the demo.
    {"own_log_named_like_the_demo_replaced", {"werte.sample", "aus.txt"}, {{"werte.sample", log_mit_einem_satz.inhalt}},
     banner + beispiel, 0, {{"aus.txt", beispiel}}},
    // Input and output the same file: the log is left as it was.
    {"same_file_demo", {"werte.sample", "werte.sample"}, {}, banner + dieselbe_fehler, 1, {}},
    {"same_file_other_spelling", {"log", "./../arbeit/log"}, {log_mit_einem_satz}, banner + dieselbe_fehler, 1,
     {{"log", log_mit_einem_satz.inhalt}}},
    {"same_file_through_symlink", {"log", "verweis"}, {log_mit_einem_satz, {"verweis", "log", Art::symlink}},
     banner + dieselbe_fehler, 1, {{"log", log_mit_einem_satz.inhalt}}},
    {"same_file_through_hard_link", {"zweitname", "log"}, {log_mit_einem_satz, {"zweitname", "log", Art::hardlink}},
     banner + dieselbe_fehler, 1, {{"log", log_mit_einem_satz.inhalt}}},
    {"same_file_absolute_path", {"log", "@/log"}, {log_mit_einem_satz}, banner + dieselbe_fehler, 1,
     {{"log", log_mit_einem_satz.inhalt}}},
    {"same_file_other_case", {"log", "LOG"}, {log_mit_einem_satz}, banner + dieselbe_fehler, 1,
     {{"log", log_mit_einem_satz.inhalt}}, Start::normal, nullptr, windows_schreibweise},
    {"same_file_backslashes", {"log", ".\\..\\arbeit\\log"}, {log_mit_einem_satz}, banner + dieselbe_fehler, 1,
     {{"log", log_mit_einem_satz.inhalt}}, Start::normal, nullptr, windows_schreibweise},
    {"same_file_absolute_other_case", {"@/log", "@/LOG"}, {log_mit_einem_satz}, banner + dieselbe_fehler, 1,
     {{"log", log_mit_einem_satz.inhalt}}, Start::normal, nullptr, windows_schreibweise},
    {"same_new_name_twice", {"neu", "neu"}, {}, banner + dieselbe_fehler, 1, {{"neu", ""}}},
    {"same_fifo_twice_does_not_hang", {"fifo", "fifo"}, {{"fifo", "", Art::stille_fifo}}, banner + dieselbe_fehler, 1,
     {{"fifo", "", Art::stille_fifo}}, Start::normal, kein_fifo},
    {"same_directory_twice", {"verz", "verz"}, {{"verz", "", Art::verzeichnis}}, banner + dieselbe_fehler, 1,
     {{"verz", "", Art::verzeichnis}}},
    {"null_device_as_both", {"/dev/null", "/dev/null"}, {}, banner, 0, {}, Start::normal, "a Linux device name"},
    // Two file systems, each numbering its files from 1: the same node
    // number on another device is another file.
    {"proc_and_sys_are_not_the_same_file", {"/proc", "/sys"}, {}, banner + erstellen_fehler, 1, {}, Start::normal,
     "Linux's /proc and /sys"},
    // Names in any script reach exactly the files they name, on Windows too,
    // where a letter outside the code page must neither be lost nor become
    // a look-alike that names another file.
    {"names_in_many_scripts", {tschechisches_log, kyrillischer_bericht}, {{unicode_ordner, "", Art::verzeichnis},
     {tschechisches_log, demo}}, banner + beispiel, 0, {{kyrillischer_bericht, beispiel}, {tschechisches_log, demo}}},
    {"same_unicode_name_twice", {"\u0141\u00f3d\u017a.log", "\u0141\u00f3d\u017a.log"}, {{"\u0141\u00f3d\u017a.log", demo}},
     banner + dieselbe_fehler, 1,
     {{"\u0141\u00f3d\u017a.log", demo}, {"L\u00f3dz.log", "", Art::fehlt}, {"Lodz.log", "", Art::fehlt}}},
    {"fullwidth_letters_are_not_their_look_alikes", {"werte.sample", "\uff41\uff55\uff53.txt"}, {alter_bericht},
     banner + beispiel, 0, {{"\uff41\uff55\uff53.txt", beispiel}, {"aus.txt", alter_bericht.inhalt}}},
    // Deeper than Windows's old limit of 260 characters, which the program's
    // manifest lifts where Windows allows it.
    {"path_longer_than_260_characters", {tiefer_ordner + "/log", tiefer_ordner + "/aus.txt"},
     {{tiefer_ordner, "", Art::verzeichnis}, {tiefer_ordner + "/log", demo}}, banner + beispiel, 0,
     {{tiefer_ordner + "/aus.txt", beispiel}, {tiefer_ordner + "/log", demo}}},
    // One report at a time: a second run on it stops before it changes
    // anything, and the first one ends as if alone.
    {"second_run_on_a_report_being_written", {"werte.sample", "aus.txt"}, {alter_bericht},
     banner + belegt_fehler, 1, {{"aus.txt", beispiel}}, Start::normal, kein_fifo, nullptr, 0, &bericht_im_werden},
    {"two_runs_at_once_on_the_null_device", {"werte.sample", "/dev/null"}, {}, banner + beispiel, 0, {},
     Start::normal, kein_fifo, nullptr, 0, &auf_dem_nullgeraet},
    // New files are readable by all and writable as the umask allows.
    {"new_files_read_write_less_the_umask", {"log", "aus.txt"}, {log_mit_einem_satz}, banner + bericht_eines_satzes, 0,
     {{"aus.txt", bericht_eines_satzes, Art::datei, 0644}, {"werte.sample", demo, Art::datei, 0644}}, Start::normal,
     keine_rechte},
    // Two copies of the demo file: the same bytes, but not the same file.
    {"different_files_same_content", {"log", "kopie"}, {{"log", demo}, {"kopie", demo}}, banner + beispiel, 0,
     {{"kopie", beispiel}, {"log", demo}}},
    // The output cannot be written: the console still gets every report line.
    {"output_full", {"werte.sample", "/dev/full"}, {}, banner + beispiel + schreiben_fehler, 1, {}, Start::normal,
     kein_dev_full},
    {"output_full_nothing_reported", {"log", "/dev/full"}, {{"log", kopfzeile + "\n"}}, banner, 0, {}, Start::normal,
     kein_dev_full},
    // Wine's Z: drive reaches Linux's /dev/full, which fails every write as
    // a full disk does: the write error of the Windows program.
    {"output_write_fails_windows", {"werte.sample", "Z:\\dev\\full"}, {}, banner + beispiel + schreiben_fehler, 1,
     {}, Start::normal, nullptr, "a Windows path to a device that fails every write"},
    // A file-size limit fails the write that crosses it, as a full disk does.
    {"output_file_size_limit", {"log", "aus.txt"}, {grosses_log}, banner + grosser_bericht + schreiben_fehler, 1,
     {{"aus.txt", grosser_bericht.substr(0, 4096)}}, Start::normal, keine_dateigrenze, nullptr, 4096},
    // Files beyond 2 GiB, also on 32-bit systems: an old report is emptied,
    // a log is read to its end (its first line, all NULs, is handled for its
    // first 1023 bytes and reports nothing).
    {"old_report_over_2_gib_replaced", {"log", "aus.txt"},
     {log_mit_einem_satz, {"aus.txt", alter_bericht.inhalt, Art::gross_danach}}, banner + bericht_eines_satzes, 0,
     {{"aus.txt", bericht_eines_satzes}}},
    {"log_over_2_gib_read_to_its_end", {"log", "aus.txt"}, {{"log", "\n" + demo, Art::gross_davor}}, banner + beispiel, 0,
     {{"aus.txt", beispiel}}},
    // A console that goes away changes nothing in the output file.
    {"console_reader_leaves", {"log", "aus.txt"}, {grosses_log}, banner + grosser_bericht, 0,
     {{"aus.txt", grosser_bericht}}, Start::konsole_geht, kein_sigpipe},
    {"output_fifo_reader_leaves", {"log", "fifo"}, {grosses_log, {"fifo", "", Art::fifo}},
     banner + grosser_bericht + schreiben_fehler, 1, {}, Start::normal, kein_fifo},
    // Closed standard descriptors: the program's own files never take them.
    {"stdin_closed", {"log", "aus.txt"}, {log_mit_einem_satz}, banner + bericht_eines_satzes, 0,
     {{"aus.txt", bericht_eines_satzes}}, Start::ohne_eingabe},
    {"stdout_closed", {"log", "aus.txt"}, {log_mit_einem_satz}, "", 0, {{"aus.txt", bericht_eines_satzes}},
     Start::ohne_ausgabe},
    {"stderr_closed", {"log", "aus.txt"}, {log_mit_einem_satz}, banner + bericht_eines_satzes, 0,
     {{"aus.txt", bericht_eines_satzes}}, Start::ohne_fehlerkanal},
    {"all_standard_descriptors_closed", {"log", "aus.txt"}, {log_mit_einem_satz, alter_bericht}, "", 0,
     {{"aus.txt", bericht_eines_satzes}}, Start::ohne_alle, loader_kanaele},
    {"stdout_closed_demo_written_syntax", {}, {}, "", 1, {}, Start::ohne_ausgabe},
    // The input cannot be read.
    {"input_is_directory", {"verz", "aus.txt"}, {{"verz", "", Art::verzeichnis}}, banner + lesen_fehler, 2,
     {{"aus.txt", ""}}},
    {"input_is_directory_output_full", {"verz", "/dev/full"}, {{"verz", "", Art::verzeichnis}}, banner + lesen_fehler,
     2, {}, Start::normal, kein_dev_full},
};
// clang-format on

class Aufruf : public testing::TestWithParam<Fall> {};
TEST_P(Aufruf, ExactBytes)
{
    pruefe(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Tabelle, Aufruf, testing::ValuesIn(aufrufe), fallname);

// A log and the report lines it must give, run as "wertsieb log aus.txt".
struct Logfall {
    const char* name;
    std::string log;
    std::string bericht;
};

const std::string cut_after_integer = "     16/11/2005           15:46:16            0005";

const Logfall logs[] = {
    {"empty", "", ""},
    {"demo_with_crlf", verbinde({kopfzeile}, "\r\n") + verbinde(demo_saetze, "\r\n"), beispiel},
    {"demo_without_final_line_feed", demo.substr(0, demo.size() - 1), beispiel},
    {"demo_with_empty_lines",
     "\n" + kopfzeile + "\n\n" + verbinde({demo_saetze[0], "", demo_saetze[1], "", ""}) +
         verbinde({demo_saetze.begin() + 2, demo_saetze.end()}, "\n\n"),
     beispiel},
    {"first_record_at_midnight", verbinde({satz("00:00:00", "0001.000"), satz("00:00:04", "0001.500")}),
     "Zeit : 0:0:4 Durchfluss :1.5 Differenz : 1.5\n"},
    {"first_record_at_one_o_clock", verbinde({satz("01:00:00", "0001.000")}),
     "Zeit : 1:0:0 Durchfluss :1 Differenz : 1\n"},
    {"first_record_one_second", verbinde({satz("00:00:01", "0002.250")}),
     "Zeit : 0:0:1 Durchfluss :2.25 Differenz : 2.25\n"},
    {"first_record_one_minute", verbinde({satz("00:01:00", "0002.250")}),
     "Zeit : 0:1:0 Durchfluss :2.25 Differenz : 2.25\n"},
    // Before the first line the time counts as 00:00:-3: a first record at
    // -1:-1:-1 grows in nothing.
    {"first_record_below_zero", verbinde({satz("-1:-1:-1", "0002.250"), satz("00:00:00", "0003.000")}),
     "Zeit : 0:0:0 Durchfluss :3 Differenz : 3\n"},
    {"seconds_must_grow_by_more_than_three",
     verbinde({satz("15:46:19", "0001.000"), satz("15:46:22", "0001.500"), satz("15:46:26", "0002.000")}),
     "Zeit : 15:46:19 Durchfluss :1 Differenz : 1\nZeit : 15:46:26 Durchfluss :2 Differenz : 1\n"},
    {"seconds_grow_by_four", verbinde({satz("15:46:19", "0001.000"), satz("15:46:23", "0001.500")}),
     "Zeit : 15:46:19 Durchfluss :1 Differenz : 1\nZeit : 15:46:23 Durchfluss :1.5 Differenz : 0.5\n"},
    {"minute_and_hour_without_leading_zeros",
     verbinde({satz("15:04:05", "0001.000"), satz("15:59:59", "0001.500"), satz("16:00:00", "0001.625")}),
     "Zeit : 15:4:5 Durchfluss :1 Differenz : 1\nZeit : 15:59:59 Durchfluss :1.5 Differenz : 0.5\n"
     "Zeit : 16:0:0 Durchfluss :1.625 Differenz : 0.125\n"},
    {"day_change_not_reported",
     verbinde({satz("23:59:59", "0001.000"), satz("00:00:00", "0002.000"), satz("00:00:03", "0003.000"),
               satz("00:01:00", "0004.000")}),
     "Zeit : 23:59:59 Durchfluss :1 Differenz : 1\nZeit : 0:1:0 Durchfluss :4 Differenz : 3\n"},
    {"meter_reset_negative_difference", verbinde({satz("15:00:10", "0009.500"), satz("15:01:00", "0000.250")}),
     "Zeit : 15:0:10 Durchfluss :9.5 Differenz : 9.5\nZeit : 15:1:0 Durchfluss :0.25 Differenz : -9.25\n"},
    // A reset followed by flow before the next report line: positive, and
    // too small.
    {"meter_reset_then_flow_difference_too_small",
     verbinde({satz("10:00:00", "0005.000"), satz("10:00:02", "0000.000"), satz("10:01:00", "0008.000")}),
     "Zeit : 10:0:0 Durchfluss :5 Differenz : 5\nZeit : 10:1:0 Durchfluss :8 Differenz : 3\n"},
    {"each_field_compared_alone_same_reading", verbinde({satz("16:05:00", "0001.000"), satz("15:10:00", "0001.000")}),
     "Zeit : 16:5:0 Durchfluss :1 Differenz : 1\nZeit : 15:10:0 Durchfluss :1 Differenz : 0\n"},
    {"six_significant_digits", verbinde({satz("00:00:05", "9999.999")}),
     "Zeit : 0:0:5 Durchfluss :10000 Differenz : 10000\n"},
    {"two_decimals_from_1000_litres", verbinde({satz("00:00:05", "1234.567")}),
     "Zeit : 0:0:5 Durchfluss :1234.57 Differenz : 1234.57\n"},
    {"one_decimal_read_as_thousandths", verbinde({satz("00:00:05", "0004.7")}),
     "Zeit : 0:0:5 Durchfluss :4.007 Differenz : 4.007\n"},
    // Short lines read what the line before left in the buffer.
    {"record_cut_after_integer_part", verbinde({satz("15:25:31", "0004.500"), cut_after_integer}),
     bericht_eines_satzes + "Zeit : 15:46:16 Durchfluss :5.5 Differenz : 1\n"},
    {"record_ending_with_point", verbinde({satz("15:25:31", "0004.500"), cut_after_integer + "."}),
     bericht_eines_satzes + "Zeit : 15:46:16 Durchfluss :5 Differenz : 0.5\n"},
    {"heading_after_record_reads_as_midnight",
     verbinde({satz("15:25:31", "0004.500"), kopfzeile, satz("15:25:33", "0004.750")}),
     bericht_eines_satzes + "Zeit : 15:25:33 Durchfluss :4.75 Differenz : 0.25\n"},
    // Long lines: 1023 characters fit the buffer; the rest of a longer line is skipped.
    {"line_of_1023", verbinde({aufgefuellt(satz("15:25:31", "0004.500"), 1023), satz("15:46:16", "0005.000")}),
     bericht_eines_satzes + "Zeit : 15:46:16 Durchfluss :5 Differenz : 0.5\n"},
    {"line_of_1024_then_cut_record", verbinde({aufgefuellt(satz("15:25:31", "0004.500"), 1024), cut_after_integer}),
     bericht_eines_satzes + "Zeit : 15:46:16 Durchfluss :5.5 Differenz : 1\n"},
    {"line_of_3000", verbinde({aufgefuellt(satz("15:25:31", "0004.500"), 3000), satz("15:46:16", "0005.000")}),
     bericht_eines_satzes + "Zeit : 15:46:16 Durchfluss :5 Differenz : 0.5\n"},
    {"line_of_1023_at_end_without_line_feed",
     satz("15:25:31", "0004.500") + "\n" + aufgefuellt(satz("15:46:16", "0005.000"), 1023),
     bericht_eines_satzes + "Zeit : 15:46:16 Durchfluss :5 Differenz : 0.5\n"},
    {"line_of_1024_at_end_without_line_feed",
     satz("15:25:31", "0004.500") + "\n" + aufgefuellt(satz("15:46:16", "0005.000"), 1024),
     bericht_eines_satzes + "Zeit : 15:46:16 Durchfluss :5 Differenz : 0.5\n"},
};

void PrintTo(const Logfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// Cases whose meaning lies in the permission bits, run as an ordinary user
// (as root, through setpriv), as "wertsieb ARGUMENTS" in the working
// directory; "." is that directory.
struct Benutzerfall {
    const char* name;
    std::vector<std::string> argumente;
    std::vector<Vorlage> vorher;
    std::string konsole;
    int exitcode;
    std::vector<Erwartung> nachher;
};

void PrintTo(const Benutzerfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

const std::string& gestern = gestriger_bericht;

// clang-format off
const Benutzerfall benutzerfaelle[] = {
    {"unreadable_log_keeps_old_report", {"log", "aus.txt"}, {{"log", demo, Art::datei, 0000}, alter_bericht},
     banner + oeffnen_fehler, 2, {{"aus.txt", gestern}, {"log", demo}}},
    // A directory that may not be opened is still no log that was read.
    {"unreadable_directory_as_log_keeps_old_report", {"verz", "aus.txt"},
     {{"verz", "", Art::verzeichnis, 0000}, alter_bericht}, banner + lesen_fehler, 2, {{"aus.txt", gestern}}},
    // An output that may be written but not read: empty, it takes the
    // report; with something in it, nothing tells that it is a report.
    {"write_only_empty_output_replaced", {"log", "aus.txt"}, {log_mit_einem_satz, {"aus.txt", "", Art::datei, 0200}},
     banner + bericht_eines_satzes, 0, {{"aus.txt", bericht_eines_satzes}}},
    {"write_only_old_output_kept", {"log", "aus.txt"}, {log_mit_einem_satz, {"aus.txt", gestern, Art::datei, 0200}},
     banner + kein_bericht_fehler, 1, {{"aus.txt", gestern}}},
    {"read_only_output_kept", {"log", "aus.txt"}, {log_mit_einem_satz, {"aus.txt", gestern, Art::datei, 0444}},
     banner + erstellen_fehler, 1, {{"aus.txt", gestern}}},
    // A folder that may not be written gets neither the demo file nor a new
    // report; an old report in it that may be written is replaced.
    {"folder_not_writable", {"log", "aus.txt"}, {log_mit_einem_satz, {".", "", Art::verzeichnis, 0555}},
     banner + demo_fehler + erstellen_fehler, 1, {{"aus.txt", "", Art::fehlt}, {"werte.sample", "", Art::fehlt}}},
    {"folder_not_writable_old_report_replaced", {"log", "aus.txt"},
     {log_mit_einem_satz, alter_bericht, {".", "", Art::verzeichnis, 0555}}, banner + demo_fehler + bericht_eines_satzes,
     0, {{"aus.txt", bericht_eines_satzes}, {"werte.sample", "", Art::fehlt}}},
    {"read_only_demo_file_kept", {"log", "aus.txt"}, {log_mit_einem_satz, {"werte.sample", "alt\n", Art::datei, 0444}},
     banner + demo_fehler + bericht_eines_satzes, 0, {{"aus.txt", bericht_eines_satzes}, {"werte.sample", "alt\n"}}},
};
// clang-format on

class Benutzer : public testing::TestWithParam<Benutzerfall> {};
TEST_P(Benutzer, ExactBytes)
{
    const Benutzerfall& fall = GetParam();
    Fall lauf{fall.name, fall.argumente, fall.vorher, fall.konsole, fall.exitcode, fall.nachher};
    lauf.als_benutzer = true;
    pruefe(lauf);
}
INSTANTIATE_TEST_SUITE_P(Tabelle, Benutzer, testing::ValuesIn(benutzerfaelle),
                         [](const testing::TestParamInfo<Benutzerfall>& info) { return std::string(info.param.name); });

// Cases on Windows only, run under Wine as "wertsieb ARGUMENTS", or with the
// command line `roh` handed over letter for letter.
struct Windowsfall {
    const char* name;
    std::vector<std::string> argumente;
    std::u16string roh{};
    std::vector<Vorlage> vorher;
    std::string konsole;
    int exitcode;
    std::vector<Erwartung> nachher;
    int ohne_griff = -1; // with `roh`: the standard descriptor started without a handle
    Start start = Start::normal;
};

void PrintTo(const Windowsfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

const Vorlage laufwerk_y{"y:", "", Art::laufwerk};
const Vorlage langer_name{"zaehlerstand.log", demo};
const Erwartung log_unveraendert{"log", log_mit_einem_satz.inhalt};
// U+FFFD, what a lone surrogate would turn into where it is replaced.
const std::string ersatzzeichen = "\uFFFD";

// clang-format off
const Windowsfall windowsfaelle[] = {
    // One file under all its Windows names is the log itself.
    {"same_file_other_drive_letter", {"@/log", "Y:\\log"}, {}, {log_mit_einem_satz, laufwerk_y},
     banner + dieselbe_fehler, 1, {log_unveraendert}},
    {"same_file_long_path_prefix", {"log", "@?/log"}, {}, {log_mit_einem_satz}, banner + dieselbe_fehler, 1,
     {log_unveraendert}},
    {"same_file_short_name", {"zaehlerstand.log", "@~/zaehlerstand.log"}, {}, {langer_name},
     banner + dieselbe_fehler, 1, {{langer_name.pfad, demo}}},
    {"same_file_trailing_dot", {"log", "log."}, {}, {log_mit_einem_satz}, banner + dieselbe_fehler, 1,
     {log_unveraendert}},
    {"same_file_trailing_blank", {"log", "log "}, {}, {log_mit_einem_satz}, banner + dieselbe_fehler, 1,
     {log_unveraendert}},
    // Other files under those names are no log: the report is written.
    {"other_drive_letter_other_file", {"Y:\\log", "aus.txt"}, {}, {log_mit_einem_satz, laufwerk_y},
     banner + bericht_eines_satzes, 0, {{"aus.txt", bericht_eines_satzes}, log_unveraendert}},
    {"long_path_prefix_other_file", {"@?/log", "@?/aus.txt"}, {}, {log_mit_einem_satz},
     banner + bericht_eines_satzes, 0, {{"aus.txt", bericht_eines_satzes}, log_unveraendert}},
    // NUL is Windows's null device: it takes the report, and is an empty log.
    {"null_device_as_output", {"werte.sample", "NUL"}, {}, {}, banner + beispiel, 0, {}},
    {"null_device_as_both_windows", {"NUL", "NUL"}, {}, {}, banner, 0, {}},
    // The arguments are counted as they are split: doubled quotes, which the
    // C runtime reads otherwise than Windows, give here one argument.
    {"doubled_quotes_counted_as_split", {}, u"\"mein \"\"log\"\".txt\" aus.txt", {},
     banner + syntax + erstellen_fehler, 1, {{"aus.txt", "", Art::fehlt}}},
    {"quoted_blank_in_a_name", {}, u"werte.sample \"aus datei.txt\"", {}, banner + beispiel, 0,
     {{"aus datei.txt", beispiel}}},
    // A name with a lone surrogate is no Unicode: it names no file, not even
    // the one its replacement character would name.
    {"lone_surrogate_in_output_name", {}, u"werte.sample aus\xD800.txt", {}, banner + erstellen_fehler, 1,
     {{"aus" + ersatzzeichen + ".txt", "", Art::fehlt}}},
    {"lone_surrogate_in_log_name", {}, u"\xD800.log aus.txt", {{ersatzzeichen + ".log", demo}},
     banner + oeffnen_fehler, 2, {{"aus.txt", ""}, {ersatzzeichen + ".log", demo}}},
    // A log that its logging program holds without sharing cannot be read,
    // and is still known by its name.
    {"log_held_without_sharing", {"log", "aus.txt"}, {}, {{"log", log_mit_einem_satz.inhalt, Art::gehalten}},
     banner + oeffnen_fehler, 2, {{"aus.txt", ""}, log_unveraendert}},
    {"held_log_named_twice", {"log", "@/log"}, {}, {{"log", log_mit_einem_satz.inhalt, Art::gehalten}},
     banner + dieselbe_fehler, 1, {log_unveraendert}},
    // Nor is it standard input, where a log comes in.
    {"lone_surrogate_log_name_beside_a_piped_log", {}, u"\xD800.log aus.txt", {log_mit_einem_satz},
     banner + oeffnen_fehler, 2, {{"aus.txt", ""}}, -1, Start::log_aus_leitung},
    // Started without a console (a scheduled task): a standard descriptor
    // without a handle is no closed one, and the report is whole.
    {"stdin_without_handle", {}, u"log aus.txt", {log_mit_einem_satz}, banner + bericht_eines_satzes, 0,
     {{"aus.txt", bericht_eines_satzes}}, 0},
    {"stdout_without_handle", {}, u"log aus.txt", {log_mit_einem_satz}, "", 0,
     {{"aus.txt", bericht_eines_satzes}}, 1},
    {"stderr_without_handle", {}, u"log aus.txt", {log_mit_einem_satz}, banner + bericht_eines_satzes, 0,
     {{"aus.txt", bericht_eines_satzes}}, 2},
};
// clang-format on

class Windows : public testing::TestWithParam<Windowsfall> {};
TEST_P(Windows, ExactBytes)
{
    const Windowsfall& fall = GetParam();
    Fall lauf{fall.name, fall.argumente, fall.vorher, fall.konsole, fall.exitcode, fall.nachher, fall.start};
    lauf.nur_windows = "Windows's names and command line";
    lauf.roh = fall.roh;
    lauf.ohne_griff = fall.ohne_griff;
    pruefe(lauf);
}
INSTANTIATE_TEST_SUITE_P(Tabelle, Windows, testing::ValuesIn(windowsfaelle),
                         [](const testing::TestParamInfo<Windowsfall>& info) { return std::string(info.param.name); });

// Inputs no meter writes, but a log may hold: their report lines are worked
// out the plain way and must come out byte for byte.
std::string binaerdatei()
{
    std::mt19937 zufall(54);
    std::string bytes(200000, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(zufall());
    }
    return bytes;
}

std::string viele_kurze_zeilen()
{
    std::string text;
    for (int i = 0; i < 200000; ++i) {
        // Short lines keep reading the minutes and seconds of the record
        // before them, each shorter than the one before it in the round.
        const std::string voll = satz("1" + std::to_string(i / 3600 % 10) + ":" + std::to_string(10 + i / 60 % 50) +
                                          ":" + std::to_string(10 + i % 50),
                                      "0001.250");
        text += i % 7 == 0 ? voll : voll.substr(0, static_cast<std::size_t>(i % 60));
        text += '\n';
    }
    return text;
}

// A log built when its case runs, so that large ones cost nothing elsewhere.
struct SchlechterLogfall {
    const char* name;
    std::string (*log)();
    std::string bericht; // empty: as worked out plainly, which must report something
};

void PrintTo(const SchlechterLogfall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// clang-format off
const SchlechterLogfall schlechte_logs[] = {
    // The prefix shifts the second record by four columns: it reads as
    // 0:1:0 and is not reported; the third record's minute is not a number.
    {"bytes_above_0x7f",
     [] {
         return satz("15:25:31", "0004.500") + "\n" + "\xE4\xF6\xFC\xDF" + satz("15:46:16", "0005.000") + "\n" +
                "     16/11/2005           15:\xB5" "7:16            0005.125\n";
     },
     bericht_eines_satzes + "Zeit : 15:0:16 Durchfluss :5.125 Differenz : 0.625\n"},
    {"nul_bytes_inside_lines",
     [] {
         return std::string("     16/11/2005           15:2\0:31            0004.500\n", 55) +
                std::string("     16/11/2005           16:\0" "5:\0" "9            00\0" "6.250\n", 55);
     },
     "Zeit : 15:2:31 Durchfluss :4.5 Differenz : 4.5\nZeit : 16:0:0 Durchfluss :0.25 Differenz : -4.25\n"},
    // The cut record takes its reading from the record before it.
    {"ends_inside_a_record",
     [] { return satz("15:25:31", "0004.500") + "\n" + satz("15:46:16", "0005.000").substr(0, 40); },
     bericht_eines_satzes + "Zeit : 15:46:16 Durchfluss :4.5 Differenz : 0\n"},
    {"binary_file", binaerdatei, ""},
    {"many_short_lines", viele_kurze_zeilen, ""},
};
// clang-format on

class Log : public testing::TestWithParam<Logfall> {};
TEST_P(Log, ReportLines)
{
    const Logfall& fall = GetParam();
    pruefe({fall.name, {"log", "aus.txt"}, {{"log", fall.log}}, banner + fall.bericht, 0, {{"aus.txt", fall.bericht}}});
}
std::string logname(const testing::TestParamInfo<Logfall>& info)
{
    return info.param.name;
}
INSTANTIATE_TEST_SUITE_P(Tabelle, Log, testing::ValuesIn(logs), logname);

// The same logs through a pipe, read as /dev/stdin: the reader gets them in
// pieces, and an old report gives way to the report of the piped log.
class LogAusLeitung : public testing::TestWithParam<Logfall> {};
TEST_P(LogAusLeitung, ReportLines)
{
    const Logfall& fall = GetParam();
    Fall lauf{fall.name, {"/dev/stdin", "aus.txt"},  {{"log", fall.log}, alter_bericht}, banner + fall.bericht,
              0,         {{"aus.txt", fall.bericht}}};
    lauf.start = Start::log_aus_leitung;
    lauf.nur_posix = "a shell's pipe into /dev/stdin";
    pruefe(lauf);
}
INSTANTIATE_TEST_SUITE_P(Tabelle, LogAusLeitung, testing::ValuesIn(logs), logname);

class SchlechtesLog : public testing::TestWithParam<SchlechterLogfall> {};
TEST_P(SchlechtesLog, ExactReportLines)
{
    const SchlechterLogfall& fall = GetParam();
    const std::string log = fall.log();
    const std::string plain = referenz::berichte(log);
    if (fall.bericht.empty()) {
        EXPECT_NE(plain, "");
    } else {
        EXPECT_EQ(plain, fall.bericht);
    }
    pruefe({fall.name, {"log", "aus.txt"}, {{"log", log}}, banner + plain, 0, {{"aus.txt", plain}}});
}
INSTANTIATE_TEST_SUITE_P(Tabelle, SchlechtesLog, testing::ValuesIn(schlechte_logs),
                         [](const testing::TestParamInfo<SchlechterLogfall>& info) {
                             return std::string(info.param.name);
                         });

// The plain reckoning itself, on logs whose report is known.
TEST(Referenz, AgreesWithTheWorkedExample)
{
    EXPECT_EQ(referenz::berichte(demo), beispiel);
    for (const Logfall& fall : logs) {
        EXPECT_EQ(referenz::berichte(fall.log), fall.bericht) << fall.name;
    }
}

// The greeting's result, which the run itself never looks at.
TEST(Begruessung, ResultForEveryPath)
{
    Arbeitsplatz platz;
    const fs::path zurueck = fs::current_path();
    fs::current_path(platz.pfad());
    testing::internal::CaptureStdout();
    const int richtig = begruessung().startmeldung(3);
    const int falsch = begruessung().startmeldung(1);
    fs::remove("werte.sample");
    fs::create_directory("werte.sample");
    const int ohne_demo = begruessung().startmeldung(3);
    const std::string konsole = testing::internal::GetCapturedStdout();
    fs::current_path(zurueck);

    EXPECT_EQ(richtig, 0);
    EXPECT_EQ(falsch, 4);
    EXPECT_EQ(ohne_demo, 3);
    EXPECT_EQ(konsole, banner + banner + syntax + banner + demo_fehler);
}

} // namespace
