// SPDX-License-Identifier: MIT
// Failures around a run: reads and writes that fail or come up short,
// closes that fail, a disk that fills up. Whatever fails, the output file
// holds the whole report (exit 0) or a byte prefix of it (exit 1 or 2), never
// a duplicated, reordered or foreign line, and the log is never written.

#include "programmlauf.h"
#include "referenz.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace programmlauf;

namespace {

const std::string log_text = langes_log(3000);
const std::string ganzer_bericht = referenz::berichte(log_text);

bool beginnt_mit(const std::string& text, const std::string& anfang)
{
    return text.compare(0, anfang.size(), anfang) == 0;
}

bool endet_mit(const std::string& text, const std::string& ende)
{
    return text.size() >= ende.size() && text.compare(text.size() - ende.size(), ende.size(), ende) == 0;
}

// The failure points of one run, drawn from its seed: each is on or off, with
// a probability per call spread over several orders of magnitude, so that
// failures come early, late or not at all.
std::vector<std::string> stoerungen(unsigned saat)
{
    struct Punkt {
        const char* name;
        double selten; // log10 of the smallest and the largest probability
        double oft;
    };
    const Punkt punkte[] = {
        {"posix/io/rw/write", -4.0, -2.0}, {"posix/io/rw/write/reduce", -3.0, -0.5},
        {"posix/io/rw/read", -1.5, -0.3},  {"posix/io/rw/read/reduce", -1.0, -0.1},
        {"posix/io/oc/close", -1.0, -0.1},
    };
    std::mt19937 zufall(saat);
    std::vector<std::string> befehle;
    for (const Punkt& punkt : punkte) {
        if (zufall() % 2 == 0) {
            continue;
        }
        const double exponent = std::uniform_real_distribution<double>(punkt.selten, punkt.oft)(zufall);
        std::ostringstream befehl;
        befehl << "enable_random name=" << punkt.name << ",probability=" << std::pow(10.0, exponent);
        befehle.push_back(befehl.str());
    }
    return befehle;
}

// Why the fault injector cannot run here, or nullptr.
const char* ohne_fiu()
{
#ifdef WERTSIEB_SANITIZE
    return "the fault injector's preload library and the sanitizer runtime cannot share the process";
#else
    return std::string(WERTSIEB_FIU).empty() ? "libfiu's preload libraries not installed (Debian package fiu-utils)"
                                             : nullptr;
#endif
}

// What fiu-run -x sets up, with the seeding preload in front.
std::string fiu_preload()
{
    const std::string fiu = WERTSIEB_FIU;
    return std::string(WERTSIEB_FIU_SAAT) + " " + fiu + "/fiu_run_preload.so " + fiu + "/fiu_posix_preload.so";
}

TEST(Stoerung, InjectedFaultsLeaveAPrefixAndTheRightExitCode)
{
    if (const char* grund = ohne_fiu()) {
        GTEST_SKIP() << grund;
    }
    const std::string preload = fiu_preload();
    // Every seed is a run of its own; a failing one is replayed with the
    // command printed below.
    const unsigned erste_saat = 1000;
    const unsigned laeufe = 300;
    int ausgaenge[3] = {};
    for (unsigned saat = erste_saat; saat < erste_saat + laeufe; ++saat) {
        Arbeitsplatz platz;
        schreib(platz.pfad() / "log", log_text);
        std::string befehle;
        for (const std::string& befehl : stoerungen(saat)) {
            befehle += befehl + "\n";
        }
        const std::vector<std::string> umgebung = {"FIU_PRNG_SEED=" + std::to_string(saat),
                                                   "FIU_CTRL_FIFO=", "FIU_ENABLE=" + befehle, "LD_PRELOAD=" + preload};
        const Lauf lauf = starte(platz.pfad(), {"log", "aus.txt"}, Start::normal, {}, umgebung);
        std::string wiederholung = "seed " + std::to_string(saat) + "; replay in a directory with the log:";
        for (const std::string& variable : umgebung) {
            wiederholung += " " + variable.substr(0, variable.find('=') + 1) + "$'";
            for (const char zeichen : variable.substr(variable.find('=') + 1)) {
                wiederholung += zeichen == '\n' ? std::string("\\n") : std::string(1, zeichen);
            }
            wiederholung += "'";
        }
        wiederholung += " wertsieb log aus.txt";
        const std::string ausgabe = lies(platz.pfad() / "aus.txt");

        ASSERT_TRUE(lauf.exitcode >= 0 && lauf.exitcode <= 2) << "exit " << lauf.exitcode << "; " << wiederholung;
        ++ausgaenge[lauf.exitcode];
        EXPECT_EQ(lies(platz.pfad() / "log"), log_text) << wiederholung;
        EXPECT_EQ(lauf.fehlerkanal, "") << wiederholung;
        // A console write may itself have failed and is not looked at, so a
        // message may be missing there; where one stands, it is the right
        // one and the last thing printed.
        const bool meldet_schreiben = lauf.konsole.find("Fehler beim Schreiben") != std::string::npos;
        const bool meldet_lesen = lauf.konsole.find("Fehler beim Lesen") != std::string::npos;
        switch (lauf.exitcode) {
        case 0:
            EXPECT_EQ(ausgabe, ganzer_bericht) << wiederholung;
            EXPECT_FALSE(meldet_schreiben || meldet_lesen) << wiederholung;
            break;
        case 1:
            EXPECT_TRUE(beginnt_mit(ganzer_bericht, ausgabe)) << wiederholung;
            EXPECT_FALSE(meldet_lesen) << wiederholung;
            EXPECT_TRUE(!meldet_schreiben || endet_mit(lauf.konsole, schreiben_fehler)) << wiederholung;
            break;
        default:
            EXPECT_TRUE(beginnt_mit(ganzer_bericht, ausgabe)) << wiederholung;
            EXPECT_FALSE(meldet_schreiben) << wiederholung;
            EXPECT_TRUE(!meldet_lesen || endet_mit(lauf.konsole, lesen_fehler)) << wiederholung;
            break;
        }
        if (HasFailure()) {
            break;
        }
    }
    // The draw must have reached every outcome, or the runs tested little.
    EXPECT_GT(ausgaenge[0], 0);
    EXPECT_GT(ausgaenge[1], 0);
    EXPECT_GT(ausgaenge[2], 0);
    std::cout << "exit 0: " << ausgaenge[0] << ", exit 1: " << ausgaenge[1] << ", exit 2: " << ausgaenge[2] << '\n';
}

// An old report that cannot be emptied once the log is open is an output
// file that cannot be created: the message, exit 1, nothing read, and the old
// report as it was.
TEST(Stoerung, OutputThatCannotBeEmptied)
{
    if (const char* grund = ohne_fiu()) {
        GTEST_SKIP() << grund;
    }
    Arbeitsplatz platz;
    schreib(platz.pfad() / "log", log_text);
    schreib(platz.pfad() / "aus.txt", gestriger_bericht);
    const Lauf lauf =
        starte(platz.pfad(), {"log", "aus.txt"}, Start::normal, {},
               {"FIU_CTRL_FIFO=", "FIU_ENABLE=enable name=posix/io/rw/ftruncate", "LD_PRELOAD=" + fiu_preload()});
    EXPECT_EQ(lauf.exitcode, 1);
    // The new demo file has nothing to cut and is written.
    EXPECT_EQ(lauf.konsole, banner + erstellen_fehler);
    EXPECT_EQ(lauf.fehlerkanal, "");
    EXPECT_EQ(lies(platz.pfad() / "aus.txt"), gestriger_bericht);
    EXPECT_EQ(lies(platz.pfad() / "log"), log_text);
}

// What a disturbed run must end with: its console, its exit code, and what
// aus.txt then holds.
struct Ende {
    std::string konsole;
    int exitcode;
    std::string ausgabe;
};

// Runs "wertsieb log aus.txt" on the demo log in the working directory,
// behind `vorspann` and with `umgebung`; aus.txt held `alt` before (nullptr:
// no such file). The run must end as `ende` says, with nothing on standard
// error and the log as it was. The log is `log_inhalt`, the demo unless
// given.
void pruefe_gestoerten_lauf(const Arbeitsplatz& platz, const char* alt, Start start,
                            const std::vector<std::string>& vorspann, const std::vector<std::string>& umgebung,
                            const Ende& ende, const std::string& log_inhalt = demo)
{
    schreib(platz.pfad() / "log", log_inhalt);
    if (alt != nullptr) {
        schreib(platz.pfad() / "aus.txt", alt);
    }
    const Lauf lauf = starte(platz.pfad(), {"log", "aus.txt"}, start, vorspann, umgebung);
    EXPECT_EQ(lauf.exitcode, ende.exitcode);
    EXPECT_EQ(lauf.konsole, ende.konsole);
    EXPECT_EQ(lauf.fehlerkanal, "");
    EXPECT_EQ(lies(platz.pfad() / "aus.txt"), ende.ausgabe);
    EXPECT_EQ(lies(platz.pfad() / "log"), log_inhalt);
}

// One failure injected into every call of its kind, and what the run must
// then do: the log is the demo file, the output aus.txt held `alt` before.
struct Eingriff {
    const char* name;
    std::string fiu; // libfiu's commands
    std::string alt;
    std::string konsole;
    int exitcode;
    std::string ausgabe; // aus.txt afterwards
    // werte.sample before the run, if not empty; afterwards it must be the
    // demo, and nothing of the old file behind it.
    std::string demo_alt{};
};

void PrintTo(const Eingriff& fall, std::ostream* aus)
{
    *aus << fall.name;
}

const std::string notizen = "meine Notizen\n";
const std::string demo_und_mehr = demo + std::string(200000, 'x');

// clang-format off
const Eingriff eingriffe[] = {
    // The start of an old output is read to the end, however short each read.
    {"short_reads_still_see_a_copy_of_the_demo", "enable name=posix/io/rw/read/reduce", demo,
     banner + beispiel, 0, beispiel},
    {"short_reads_still_see_more_than_the_demo", "enable name=posix/io/rw/read/reduce", demo_und_mehr,
     banner + kein_bericht_fehler, 1, demo_und_mehr},
    // An old output that cannot be read back is someone's data.
    {"unreadable_output_kept", "enable name=posix/io/rw/read", notizen, banner + kein_bericht_fehler, 1, notizen},
    // Every write fails with EPERM, the console's too: the run ends with the
    // write error's exit code, and nothing can be shown.
    {"every_write_failing_ends_the_run", "enable name=posix/io/rw/write,failinfo=1", "",
     "", 1, ""},
    // Every write comes up short: each file still gets all its bytes, and a
    // longer old demo file is cut right behind the new demo.
    {"short_writes_lose_nothing", "enable name=posix/io/rw/write/reduce", "", banner + beispiel, 0, beispiel,
     demo + "#alt\n" + demo},
};
// clang-format on

class Eingriffe : public testing::TestWithParam<Eingriff> {};

TEST_P(Eingriffe, EndAsTheyMust)
{
    if (const char* grund = ohne_fiu()) {
        GTEST_SKIP() << grund;
    }
    const Eingriff& fall = GetParam();
    const Arbeitsplatz platz;
    if (!fall.demo_alt.empty()) {
        schreib(platz.pfad() / "werte.sample", fall.demo_alt);
    }
    // A run that never ends is killed, and fails the case.
    pruefe_gestoerten_lauf(platz, fall.alt.c_str(), Start::normal, {"timeout", "-s", "KILL", "60"},
                           {"FIU_CTRL_FIFO=", "FIU_ENABLE=" + fall.fiu, "LD_PRELOAD=" + fiu_preload()},
                           {fall.konsole, fall.exitcode, fall.ausgabe});
    if (!fall.demo_alt.empty()) {
        EXPECT_EQ(lies(platz.pfad() / "werte.sample"), demo);
    }
}

INSTANTIATE_TEST_SUITE_P(Tabelle, Eingriffe, testing::ValuesIn(eingriffe),
                         [](const testing::TestParamInfo<Eingriff>& info) { return std::string(info.param.name); });

// One system call made to fail from outside, by strace, where the program
// meets the file `datei` (in the working directory, or an absolute path):
// the `wann`-th call of `aufruf` on it returns `fehler` (0: every call).
// strace reaches the static program too. The log is the demo file unless
// `log` says otherwise; aus.txt held `alt` before (nothing: no such file).
struct Systemaufruf {
    const char* name;
    std::string datei;
    std::string aufruf;
    std::string fehler;
    int wann;
    const char* alt; // nullptr: no aus.txt before the run
    std::string konsole;
    int exitcode;
    std::string ausgabe; // aus.txt afterwards
    Start start = Start::normal;
    const std::string* log = &demo;
    // werte.sample before the run, if not empty, and afterwards.
    std::string demo_alt{};
    std::string demo_danach{};
};

void PrintTo(const Systemaufruf& fall, std::ostream* aus)
{
    *aus << fall.name;
}

// Why strace cannot plant the faults here, or nullptr.
const char* ohne_strace()
{
    if (unter_windows()) {
        return "strace plants faults in Linux programs";
    }
    const char* const starter = std::getenv("WERTSIEB_STARTER");
    if (starter != nullptr && *starter != '\0') {
        return "under an emulator, strace would see the emulator's calls";
    }
    if (std::system("command -v strace > /dev/null 2>&1") != 0) {
        return "strace not installed (Debian package strace)";
    }
    return nullptr;
}

// A log of more than one read block (256 KiB), and the report of the lines
// that lie whole in its first block.
const std::string grosses_log = langes_log(6000);
const std::string bericht_des_ersten_blocks =
    referenz::berichte(grosses_log.substr(0, grosses_log.rfind('\n', std::size_t{256} * 1024 - 1) + 1));

// A report exactly one byte longer than the demo file.
const std::string bericht_der_pruefgroesse = "Zeit : " + std::string(demo.size() - 7, 'x') + "\n";

// clang-format off
const Systemaufruf systemaufrufe[] = {
    // The output's status is read once: unknown, the output is not written.
    {"output_status_unknown", "aus.txt", "%fstat", "EIO", 1, gestriger_bericht.c_str(), banner + erstellen_fehler, 1,
     gestriger_bericht},
    // An old report that cannot be read back is kept as someone's data.
    {"old_report_status_unknown_on_read_back", "aus.txt", "%fstat", "EIO", 2, gestriger_bericht.c_str(),
     banner + kein_bericht_fehler, 1, gestriger_bericht},
    {"old_report_read_back_interrupted", "aus.txt", "read", "EINTR", 1, gestriger_bericht.c_str(), banner + beispiel,
     0, beispiel},
    {"old_report_read_back_fails", "aus.txt", "read", "EIO", 1, gestriger_bericht.c_str(),
     banner + kein_bericht_fehler, 1, gestriger_bericht},
    // One byte more than the demo is all the check reads: a report of that
    // length is judged by its first read, and a failing read behind it
    // changes nothing.
    {"old_report_of_the_checked_length_read_once", "aus.txt", "read", "EIO", 2, bericht_der_pruefgroesse.c_str(),
     banner + beispiel, 0, beispiel},
    {"old_report_cannot_be_emptied", "aus.txt", "ftruncate", "EIO", 1, gestriger_bericht.c_str(),
     banner + erstellen_fehler, 1, gestriger_bericht},
    // Interrupted calls are made again: nothing is lost.
    {"output_write_interrupted_once", "aus.txt", "write", "EINTR", 2, nullptr, banner + beispiel, 0, beispiel},
    {"log_read_interrupted_once", "log", "read", "EINTR", 1, nullptr, banner + beispiel, 0, beispiel},
    {"output_write_fails", "aus.txt", "write", "EIO", 2, nullptr, banner + beispiel + schreiben_fehler, 1,
     beispiel.substr(0, beispiel.find('\n') + 1)},
    // A write that takes nothing, as a file system may answer, is a failed
    // one: retried, it could go on for ever.
    {"output_write_takes_nothing", "aus.txt", "write", "retval=0", 2, nullptr, banner + beispiel + schreiben_fehler, 1,
     beispiel.substr(0, beispiel.find('\n') + 1)},
    // A log that gives not even its first bytes leaves the old report; one
    // that fails later leaves the report so far.
    {"log_first_read_fails", "log", "read", "EIO", 1, gestriger_bericht.c_str(), banner + lesen_fehler, 2, gestriger_bericht},
    {"log_read_fails_at_its_end", "log", "read", "EIO", 2, gestriger_bericht.c_str(),
     banner + beispiel + lesen_fehler, 2, beispiel},
    // The log is read in blocks of 256 KiB: a read that fails behind the
    // first leaves the report of the lines whole in it.
    {"log_read_fails_behind_its_first_block", "log", "read", "EIO", 2, nullptr,
     banner + bericht_des_ersten_blocks + lesen_fehler, 2, bericht_des_ersten_blocks, Start::normal, &grosses_log},
    // The last close of the report says whether it reached the disk.
    {"output_close_fails", "aus.txt", "close", "EIO", 1, nullptr, banner + beispiel + schreiben_fehler, 1, beispiel},
    {"output_close_fails_after_read_back", "aus.txt", "close", "EIO", 2, gestriger_bericht.c_str(),
     banner + beispiel + schreiben_fehler, 1, beispiel},
    // A log, read to its end, loses nothing when its close fails.
    {"log_close_fails", "log", "close", "EIO", 1, nullptr, banner + beispiel, 0, beispiel},
    // Another run holds the report; a file system without locks lets the
    // run go on.
    {"output_locked_by_another_run", "aus.txt", "flock", "EAGAIN", 1, gestriger_bericht.c_str(),
     banner + belegt_fehler, 1, gestriger_bericht},
    {"output_cannot_be_locked_at_all", "aus.txt", "flock", "ENOLCK", 1, gestriger_bericht.c_str(), banner + beispiel,
     0, beispiel},
    // The demo file whose status is unknown is not written; the run goes on.
    {"demo_file_status_unknown", "werte.sample", "%fstat", "EIO", 1, nullptr, banner + demo_fehler + beispiel, 0,
     beispiel},
    // A demo file whose last close fails (a write the disk refused late) is
    // told as one that could not be written.
    {"demo_file_close_fails", "werte.sample", "close", "EIO", 1, nullptr, banner + demo_fehler + beispiel, 0,
     beispiel},
    // A longer old demo file that cannot be cut behind the new demo is told;
    // one of the demo's own length has nothing to cut and is not touched.
    {"old_demo_file_cannot_be_cut", "werte.sample", "ftruncate", "EIO", 1, nullptr, banner + demo_fehler + beispiel, 0,
     beispiel, Start::normal, &demo, demo + "#alt\n", demo + "#alt\n"},
    {"old_demo_file_of_the_same_length_not_cut", "werte.sample", "ftruncate", "EIO", 1, nullptr, banner + beispiel, 0,
     beispiel, Start::normal, &demo, demo, demo},
    // Without the null device, a closed standard descriptor is still taken
    // before the program's own files could take it: the report is not
    // written twice into the output file.
    {"null_device_fails_for_closed_stdout", "/dev/null", "openat", "ENFILE", 1, nullptr, "", 0, beispiel,
     Start::ohne_ausgabe},
    {"null_device_fails_for_all_closed", "/dev/null", "openat", "ENFILE", 1, gestriger_bericht.c_str(), "", 0,
     beispiel, Start::ohne_alle},
    // No null device at all (an empty /dev), and far more report than a pipe
    // holds: a closed console swallows or refuses its bytes, it never holds
    // up the run.
    {"no_null_device_stdin_closed_long_report", "/dev/null", "openat", "ENOENT", 0, nullptr, banner + ganzer_bericht,
     0, ganzer_bericht, Start::ohne_eingabe, &log_text},
    {"no_null_device_stdout_closed_long_report", "/dev/null", "openat", "ENOENT", 0, nullptr, "", 0, ganzer_bericht,
     Start::ohne_ausgabe, &log_text},
    {"no_null_device_stderr_closed_long_report", "/dev/null", "openat", "ENOENT", 0, nullptr, banner + ganzer_bericht,
     0, ganzer_bericht, Start::ohne_fehlerkanal, &log_text},
    {"no_null_device_all_closed_long_report", "/dev/null", "openat", "ENOENT", 0, gestriger_bericht.c_str(), "", 0,
     ganzer_bericht, Start::ohne_alle, &log_text},
};
// clang-format on

class Systemaufrufe : public testing::TestWithParam<Systemaufruf> {};

TEST_P(Systemaufrufe, EndAsTheyMust)
{
    if (const char* grund = ohne_strace()) {
        GTEST_SKIP() << grund;
    }
    const Systemaufruf& fall = GetParam();
    const Arbeitsplatz platz;
    if (!fall.demo_alt.empty()) {
        schreib(platz.pfad() / "werte.sample", fall.demo_alt);
    }
    // strace knows a file by its whole path.
    const std::string datei = fall.datei.front() == '/' ? fall.datei : (platz.pfad() / fall.datei).string();
    const std::string wann = fall.wann == 0 ? "1+" : std::to_string(fall.wann);
    const std::vector<std::string> strace = {"strace",
                                             "-f",
                                             "-o",
                                             "/dev/null",
                                             "-P",
                                             datei,
                                             "-e",
                                             "trace=" + fall.aufruf,
                                             "-e",
                                             "inject=" + fall.aufruf +
                                                 (fall.fehler.rfind("retval=", 0) == 0 ? ":" : ":error=") +
                                                 fall.fehler + ":when=" + wann};
    // The leak checker of a sanitizer build cannot run under strace.
    pruefe_gestoerten_lauf(platz, fall.alt, fall.start, strace, {"ASAN_OPTIONS=abort_on_error=1:detect_leaks=0"},
                           {fall.konsole, fall.exitcode, fall.ausgabe}, *fall.log);
    if (!fall.demo_danach.empty()) {
        EXPECT_EQ(lies(platz.pfad() / "werte.sample"), fall.demo_danach);
    }
}

INSTANTIATE_TEST_SUITE_P(Tabelle, Systemaufrufe, testing::ValuesIn(systemaufrufe),
                         [](const testing::TestParamInfo<Systemaufruf>& info) { return std::string(info.param.name); });

// Which open of a run with `start` is the null device's: the loader's and
// the runtime's come first, and strace counts them all. 0: none.
int oeffnung_des_nullgeraets(const Arbeitsplatz& platz, Start start)
{
    const fs::path zaehlung = platz.pfad().parent_path() / "zaehlung";
    starte(platz.pfad(), {"log", "aus.txt"}, start, {"strace", "-o", zaehlung.string(), "-e", "trace=openat"},
           {"ASAN_OPTIONS=abort_on_error=1:detect_leaks=0"});
    std::ifstream protokoll(zaehlung);
    int oeffnungen = 0;
    for (std::string zeile; std::getline(protokoll, zeile);) {
        if (zeile.rfind("openat(", 0) == 0) {
            ++oeffnungen;
            if (zeile.find("\"/dev/null\"") != std::string::npos) {
                return oeffnungen;
            }
        }
    }
    return 0;
}

// Standard output closed, and neither the null device nor a pipe to be had
// (the system's file table full for a moment): the first file the run opened
// would take the console's descriptor and get the console's bytes, the report
// twice. The run does not start: exit 1, the old report as it was.
TEST(Stoerung, ClosedConsoleThatCannotBeFilled)
{
    if (const char* grund = ohne_strace()) {
        GTEST_SKIP() << grund;
    }
    const Arbeitsplatz platz;
    schreib(platz.pfad() / "log", demo);
    const int nullgeraet = oeffnung_des_nullgeraets(platz, Start::ohne_ausgabe);
    ASSERT_GT(nullgeraet, 0) << "the closed console was not filled from the null device";
    const std::vector<std::string> asan = {"ASAN_OPTIONS=abort_on_error=1:detect_leaks=0"};
    fs::remove(platz.pfad() / "werte.sample");
    fs::remove(platz.pfad() / "aus.txt");

    const std::vector<std::string> strace = {"strace",
                                             "-o",
                                             "/dev/null",
                                             "-e",
                                             "trace=openat,pipe2",
                                             "-e",
                                             "inject=openat:error=ENFILE:when=" + std::to_string(nullgeraet),
                                             "-e",
                                             "inject=pipe2:error=ENFILE"};
    pruefe_gestoerten_lauf(platz, gestriger_bericht.c_str(), Start::ohne_ausgabe, strace, asan,
                           {"", 1, gestriger_bericht});
    EXPECT_FALSE(fs::exists(platz.pfad() / "werte.sample"));
}

// A write that takes nothing after an interrupted read: the interruption's
// errno is still set, and the write is a failure all the same.
TEST(Stoerung, WriteTakingNothingAfterAnInterruptedRead)
{
    if (const char* grund = ohne_strace()) {
        GTEST_SKIP() << grund;
    }
    const Arbeitsplatz platz;
    const std::vector<std::string> strace = {"strace",
                                             "-o",
                                             "/dev/null",
                                             "-P",
                                             (platz.pfad() / "log").string(),
                                             "-P",
                                             (platz.pfad() / "aus.txt").string(),
                                             "-e",
                                             "trace=read,write",
                                             "-e",
                                             "inject=read:error=EINTR:when=1",
                                             "-e",
                                             "inject=write:retval=0:when=1"};
    pruefe_gestoerten_lauf(platz, nullptr, Start::normal, strace, {"ASAN_OPTIONS=abort_on_error=1:detect_leaks=0"},
                           {banner + beispiel + schreiben_fehler, 1, ""});
}

// What a run leaves alone, seen in its system calls: the same-file check
// looks the log's name up only when the output is a file on a disk (a look
// at a log on a stalled mount can hang before any message), and setting up
// the console fills only a closed descriptor and closes no descriptor but
// the pipe's other end; a log is closed before the last message is written
// (a named pipe as the log has no reader left then). `da` is a line the
// trace must hold (so the trace shows the calls in question), `nie` one it
// must not, and `danach` one that must come after the first `da`.
struct Spur {
    const char* name;
    Start start;
    const char* ausgabe;      // the output's name
    const char* alt;          // what aus.txt held before, or nullptr: no such file
    bool ohne_nullgeraet;     // the null device's first open fails
    std::string einspritzung; // another call strace makes fail, or empty
    const char* da;
    const char* nie;
    int exitcode;
    bool pfade = false; // descriptors shown with their paths (strace -y)
    const char* danach = nullptr;
};

void PrintTo(const Spur& fall, std::ostream* aus)
{
    *aus << fall.name;
}

const char* const sucht_log = R"(stat[^(]*\(.*"log")";

// clang-format off
const Spur spuren[] = {
    {"log_name_looked_up_beside_an_old_report", Start::normal, "aus.txt", gestriger_bericht.c_str(), false, "",
     sucht_log, nullptr, 0},
    {"log_name_not_looked_up_for_a_new_output", Start::normal, "aus.txt", nullptr, false, "",
     R"(^openat\(AT_FDCWD, "log")", sucht_log, 0},
    {"log_name_not_looked_up_for_the_null_device", Start::normal, "/dev/null", nullptr, false, "",
     R"(^openat\(AT_FDCWD, "log")", sucht_log, 0},
    // The null device that takes a closed standard input is descriptor 0, a
    // success: no pipe.
    {"null_device_on_descriptor_0_is_enough", Start::ohne_eingabe, "aus.txt", nullptr, false, "",
     R"(^openat\(AT_FDCWD, "/dev/null", O_RDWR\) += 0$)", R"(^pipe)", 0},
    {"console_pipe_closes_only_its_other_end", Start::ohne_ausgabe, "aus.txt", nullptr, true, "",
     R"(^pipe2\(\[1, )", R"(^close\(0\))", 0},
    // A look at a descriptor that fails for another reason than its being
    // closed (a sandbox that refuses the call) leaves it as it is.
    {"console_look_refused", Start::normal, "aus.txt", nullptr, false, "fcntl:error=EPERM",
     R"(^fcntl\(1, F_GETFD\).*EPERM)", R"("/dev/null")", 0},
    // A pipe call that fails leaves nothing to close.
    {"failed_pipe_closes_nothing", Start::ohne_ausgabe, "aus.txt", nullptr, true, "pipe2:error=ENFILE",
     R"(^pipe2\(.*ENFILE)", R"(^close\(-)", 1},
    {"log_closed_before_the_message", Start::normal, "/dev/full", nullptr, false, "", R"(^close\([0-9]+<[^>]*/log>\))",
     nullptr, 1, true, R"(^write\(1<.*Fehler beim Schreiben)"},
    // A pipe call that reports success and gives no ends: nothing to close.
    {"pipe_without_ends_closes_nothing", Start::ohne_ausgabe, "aus.txt", nullptr, true, "pipe2:retval=0",
     R"(^pipe2\(.*INJECTED)", R"(^close\(0\))", 1},
};
// clang-format on

class Spuren : public testing::TestWithParam<Spur> {};

TEST_P(Spuren, ShowNothingTheRunNeedNotDo)
{
    if (const char* grund = ohne_strace()) {
        GTEST_SKIP() << grund;
    }
    const Spur& fall = GetParam();
    const Arbeitsplatz platz;
    schreib(platz.pfad() / "log", demo);
    std::vector<std::string> strace = {"strace", "-o", (platz.pfad().parent_path() / "spur").string()};
    if (fall.pfade) {
        strace.emplace_back("-y");
    }
    if (fall.ohne_nullgeraet) {
        const int nullgeraet = oeffnung_des_nullgeraets(platz, fall.start);
        ASSERT_GT(nullgeraet, 0) << "the closed console was not filled from the null device";
        fs::remove(platz.pfad() / "werte.sample");
        fs::remove(platz.pfad() / "aus.txt");
        strace.insert(strace.end(), {"-e", "inject=openat:error=ENOENT:when=" + std::to_string(nullgeraet)});
    }
    if (!fall.einspritzung.empty()) {
        strace.insert(strace.end(), {"-e", "inject=" + fall.einspritzung});
    }
    if (fall.alt != nullptr) {
        schreib(platz.pfad() / "aus.txt", fall.alt);
    }
    const Lauf lauf = starte(platz.pfad(), {"log", fall.ausgabe}, fall.start, strace,
                             {"ASAN_OPTIONS=abort_on_error=1:detect_leaks=0"});
    EXPECT_EQ(lauf.exitcode, fall.exitcode);
    const std::string spur = lies(platz.pfad().parent_path() / "spur");
    std::istringstream zeilen(spur);
    bool da = false;
    bool danach_vor_da = false;
    for (std::string zeile; std::getline(zeilen, zeile);) {
        danach_vor_da =
            danach_vor_da || (!da && fall.danach != nullptr && std::regex_search(zeile, std::regex(fall.danach)));
        da = da || std::regex_search(zeile, std::regex(fall.da));
        EXPECT_TRUE(fall.nie == nullptr || !std::regex_search(zeile, std::regex(fall.nie))) << zeile;
    }
    EXPECT_TRUE(da) << "no line like " << fall.da << " in\n" << spur;
    EXPECT_TRUE(fall.danach == nullptr || std::regex_search(spur, std::regex(fall.danach, std::regex::multiline)))
        << "no line like " << fall.danach;
    EXPECT_FALSE(danach_vor_da) << "a line like " << fall.danach << " before the first like " << fall.da << " in\n"
                                << spur;
}

INSTANTIATE_TEST_SUITE_P(Tabelle, Spuren, testing::ValuesIn(spuren),
                         [](const testing::TestParamInfo<Spur>& info) { return std::string(info.param.name); });

constexpr int kein_namensraum = 77;

// Runs `lauf` in a child with a mount namespace of its own, so that what it
// mounts goes with the child. Returns the exit code that `lauf` gave, or
// kein_namensraum where the namespace is refused.
int im_eigenen_namensraum(const std::function<int()>& lauf)
{
    const pid_t kind = fork();
    if (kind == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            _exit(kein_namensraum);
        }
        _exit(lauf());
    }
    int status = 0;
    waitpid(kind, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file on a tmpfs that goes with the namespace is copied out first: the
// exit code `exitcode`, or 126 when the copy failed.
int behalte(const fs::path& datei, const fs::path& kopie, int exitcode)
{
    std::error_code fehler;
    fs::copy_file(datei, kopie, fehler);
    return fehler ? 126 : exitcode;
}

bool haenge_tmpfs_ein(const fs::path& platte, const char* optionen)
{
    fs::create_directories(platte);
    return mount("tmpfs", platte.c_str(), "tmpfs", 0, optionen) == 0;
}

// Runs `lauf` where `platte` is a tmpfs of 32 KiB, far smaller than the
// report. The tmpfs goes with the namespace, so the file `behalten` on it is
// copied to `kopie` first. Returns the exit code that `lauf` gave, 126 when
// the file could not be kept, or kein_namensraum where the namespace or the
// mount is refused.
int auf_kleiner_platte(const fs::path& platte, const std::string& behalten, const fs::path& kopie,
                       const std::function<int()>& lauf)
{
    return im_eigenen_namensraum([&] {
        if (!haenge_tmpfs_ein(platte, "size=32k")) {
            return kein_namensraum;
        }
        return behalte(platte / behalten, kopie, lauf());
    });
}

const char* const ohne_namensraum = "no private mount namespace with a tmpfs here (unshare or mount refused)";

TEST(Stoerung, DiskFullMidRun)
{
    Arbeitsplatz platz;
    schreib(platz.pfad() / "log", log_text);
    const fs::path platte = platz.pfad().parent_path() / "platte";
    const fs::path kopie = platz.pfad().parent_path() / "kopie";

    const int exitcode = auf_kleiner_platte(platte, "aus.txt", kopie, [&] {
        return starte(platz.pfad(), {"log", (platte / "aus.txt").string()}).exitcode;
    });
    if (exitcode == kein_namensraum) {
        GTEST_SKIP() << ohne_namensraum;
    }
    EXPECT_EQ(exitcode, 1);
    EXPECT_EQ(lies(platz.pfad().parent_path() / "konsole"), banner + ganzer_bericht + schreiben_fehler);
    EXPECT_EQ(lies(platz.pfad().parent_path() / "fehlerkanal"), "");
    const std::string ausgabe = lies(kopie);
    EXPECT_GT(ausgabe.size(), 0U);
    EXPECT_LT(ausgabe.size(), ganzer_bericht.size());
    EXPECT_TRUE(beginnt_mit(ganzer_bericht, ausgabe));
    EXPECT_EQ(lies(platz.pfad() / "werte.sample"), demo);
}

// Two fresh file systems number their files alike, so a log on one and a
// report on the other can share a node number and still be two files: the
// run treats them so in either order of the two devices, with an old report
// (known by name) or a new one (known once both are open).
TEST(Stoerung, SameNodeNumberOnTwoFileSystems)
{
    constexpr int andere_knoten = 78;
    for (const bool log_auf_erster : {true, false}) {
        for (const bool alter_bericht : {true, false}) {
            SCOPED_TRACE(std::string(log_auf_erster ? "log on the first" : "log on the second") +
                         (alter_bericht ? " file system, an old report" : " file system, a new report"));
            Arbeitsplatz platz;
            const fs::path erste = platz.pfad().parent_path() / "erste";
            const fs::path zweite = platz.pfad().parent_path() / "zweite";
            const fs::path kopie = platz.pfad().parent_path() / "kopie";
            const int exitcode = im_eigenen_namensraum([&] {
                if (!haenge_tmpfs_ein(erste, "size=1m") || !haenge_tmpfs_ein(zweite, "size=1m")) {
                    return kein_namensraum;
                }
                const fs::path log = (log_auf_erster ? erste : zweite) / "log";
                const fs::path ausgabe = (log_auf_erster ? zweite : erste) / "aus.txt";
                schreib(log, demo);
                if (alter_bericht) {
                    schreib(ausgabe, gestriger_bericht);
                }
                const int lauf = starte(platz.pfad(), {log.string(), ausgabe.string()}).exitcode;
                struct stat log_status {};
                struct stat ausgabe_status {};
                if (stat(log.c_str(), &log_status) != 0 || stat(ausgabe.c_str(), &ausgabe_status) != 0 ||
                    log_status.st_ino != ausgabe_status.st_ino) {
                    return andere_knoten;
                }
                return behalte(ausgabe, kopie, lauf);
            });
            if (exitcode == kein_namensraum) {
                GTEST_SKIP() << ohne_namensraum;
            }
            if (exitcode == andere_knoten) {
                GTEST_SKIP() << "this kernel gives the first files of two fresh tmpfs different node numbers";
            }
            EXPECT_EQ(exitcode, 0);
            EXPECT_EQ(lies(platz.pfad().parent_path() / "konsole"), banner + beispiel);
            EXPECT_EQ(lies(kopie), beispiel);
        }
    }
}

// Started in a directory on a full disk, the program cannot write its demo
// file and says so in the syntax text's place.
TEST(Stoerung, DemoFileOnFullDisk)
{
    Arbeitsplatz platz;
    const fs::path platte = platz.pfad().parent_path() / "platte";
    const fs::path kopie = platz.pfad().parent_path() / "kopie";

    const int exitcode = auf_kleiner_platte(platte, "werte.sample", kopie, [&] {
        // Fill the disk up to its last byte.
        const std::string block(1024, 'x');
        {
            std::ofstream fuellung(platte / "fuellung", std::ios::binary);
            while (fuellung.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            }
        }
        return starte(platte, {}).exitcode;
    });
    if (exitcode == kein_namensraum) {
        GTEST_SKIP() << ohne_namensraum;
    }
    EXPECT_EQ(exitcode, 1);
    EXPECT_EQ(lies(platte.parent_path() / "konsole"), banner + demo_fehler + erstellen_fehler);
    EXPECT_EQ(lies(platte.parent_path() / "fehlerkanal"), "");
    const std::string demo_rest = lies(kopie);
    EXPECT_LT(demo_rest.size(), demo.size());
    EXPECT_TRUE(beginnt_mit(demo, demo_rest));
}

} // namespace
