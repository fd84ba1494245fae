// SPDX-License-Identifier: MIT
#ifndef WERTSIEB_PROGRAMMLAUF_H
#define WERTSIEB_PROGRAMMLAUF_H

// The program's texts, and the built program started in a directory of its
// own with its console, error channel and exit code captured.

#include "verzeichnis.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace programmlauf {

namespace fs = std::filesystem;

inline const std::string banner = "\nwertsieb 0.12005, ein Sieb f\xFCr die Protokolle von Durchflussz\xE4hlern\n";
inline const std::string syntax = "\nSyntax : wertsieb 'Datei welche die Werte enth\xE4lt' 'Ausgabedatei'\n\n"
                                  "wertsieb erwartet als Eingabeformat eine ASCII-Datei im Format "
                                  "'11/16/2005;03:25:31 PM;4.718', also DATUM;UHRZEIT;WERT\n\n";
inline const std::string demo_fehler = "\nFehler beim erstellen der Demo-Eingangswertedatei !\n\n";
inline const std::string erstellen_fehler = "\n\nFehler beim Erstellen der Ausgabedatei\n";
inline const std::string oeffnen_fehler = "\n\nFehler beim \xD6"
                                          "ffnen der Wertedatei\n";
inline const std::string kein_bericht_fehler = "\n\nFehler: Ausgabedatei ist kein Bericht und wird nicht \xFC"
                                               "berschrieben\n";
inline const std::string dieselbe_fehler = "\n\nFehler: Ausgabedatei und Wertedatei sind dieselbe Datei\n";
inline const std::string schreiben_fehler = "\n\nFehler beim Schreiben der Ausgabedatei\n";
inline const std::string belegt_fehler = "\n\nFehler: Ausgabedatei wird gerade von einem anderen Lauf beschrieben\n";
inline const std::string lesen_fehler = "\n\nFehler beim Lesen der Wertedatei\n";

inline const std::string kopfzeile = "#Die Formatierung MUSS EXAKT beachtet werden!!";

inline std::string satz(const std::string& zeit, const std::string& wert)
{
    return "     16/11/2005           " + zeit + "            " + wert;
}

inline const std::vector<std::string> demo_saetze = {
    satz("15:25:31", "0004.718"), satz("15:46:16", "0004.732"), satz("15:46:17", "0004.774"),
    satz("15:46:19", "0004.858"), satz("15:46:20", "0004.914"), satz("15:46:21", "0004.956"),
    satz("15:46:22", "0004.998"), satz("15:46:23", "0005.026"), satz("15:48:58", "0005.040"),
};

inline std::string verbinde(const std::vector<std::string>& zeilen, const std::string& ende = "\n")
{
    std::string text;
    for (const std::string& zeile : zeilen) {
        text += zeile + ende;
    }
    return text;
}

inline const std::string demo = kopfzeile + "\n" + verbinde(demo_saetze);

// Yesterday's report, which a run may replace.
inline const std::string gestriger_bericht = "Zeit : 9:0:0 Durchfluss :1 Differenz : 1\n";

inline const std::string beispiel = "Zeit : 15:25:31 Durchfluss :4.718 Differenz : 4.718\n"
                                    "Zeit : 15:46:16 Durchfluss :4.732 Differenz : 0.0139999\n"
                                    "Zeit : 15:48:58 Durchfluss :5.04 Differenz : 0.308\n";

inline std::string aufgefuellt(const std::string& zeile, std::size_t laenge)
{
    return zeile + std::string(laenge - zeile.size(), 'x');
}

inline std::string lies(const fs::path& pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

inline void schreib(const fs::path& pfad, const std::string& inhalt)
{
    std::ofstream(pfad, std::ios::binary) << inhalt;
}

struct Lauf {
    std::string konsole;
    std::string fehlerkanal;
    int exitcode;
};

// How the program finds its standard descriptors.
enum class Start {
    normal,
    ohne_eingabe,     // standard input closed
    ohne_ausgabe,     // standard output closed
    ohne_fehlerkanal, // standard error closed
    ohne_alle,        // all three closed
    konsole_geht,     // standard output a pipe whose reader leaves after the first line
    log_aus_leitung,  // standard input a pipe that gets the working directory's file "log" in pieces of 7 bytes
};

// How long a run of the program may take before it is killed and its case
// fails: a hang (a lock that waits, a pipe waiting for itself) must not hold
// up the test run, under Wine and QEMU neither.
constexpr int hoechste_laufzeit = 300;

// Reads from a descriptor to its end, or only until a line feed has come;
// gives up at `bis`, if given.
inline std::string lies_aus(int deskriptor, bool nur_erste_zeile,
                            std::chrono::steady_clock::time_point bis = std::chrono::steady_clock::time_point::max())
{
    std::string text;
    char stueck[4096];
    ssize_t gelesen = 0;
    while (!(nur_erste_zeile && text.find('\n') != std::string::npos)) {
        if (bis != std::chrono::steady_clock::time_point::max()) {
            const auto rest =
                std::chrono::duration_cast<std::chrono::milliseconds>(bis - std::chrono::steady_clock::now());
            pollfd warten{deskriptor, POLLIN, 0};
            if (rest.count() <= 0 || poll(&warten, 1, static_cast<int>(rest.count())) <= 0) {
                break;
            }
        }
        if ((gelesen = read(deskriptor, stueck, sizeof stueck)) <= 0) {
            break;
        }
        text.append(stueck, static_cast<std::size_t>(gelesen));
    }
    return text;
}

// The program under test: the one built beside the tests, or the one that
// WERTSIEB_PROGRAMM names, started through the words of WERTSIEB_STARTER
// (separated by blanks), such as "wine64" for the Windows build or
// "qemu-aarch64 -L /usr/aarch64-linux-gnu" for another processor.
inline const char* fremdes_programm()
{
    const char* const programm = std::getenv("WERTSIEB_PROGRAMM");
    return programm != nullptr && *programm != '\0' ? programm : nullptr;
}

// A program ending in ".exe" is the Windows build.
inline bool unter_windows()
{
    const std::string programm = fremdes_programm() != nullptr ? fremdes_programm() : "";
    return programm.size() > 4 && programm.compare(programm.size() - 4, 4, ".exe") == 0;
}

// The words that start the program under test.
inline const std::vector<std::string>& programm()
{
    static const std::vector<std::string> worte = [] {
        std::vector<std::string> befehl;
        if (fremdes_programm() == nullptr) {
            befehl.emplace_back(WERTSIEB_PROGRAMM);
            return befehl;
        }
        const char* const starter = std::getenv("WERTSIEB_STARTER");
        std::istringstream starter_worte(starter != nullptr ? starter : "");
        for (std::string wort; starter_worte >> wort;) {
            befehl.push_back(wort);
        }
        befehl.emplace_back(fremdes_programm());
        return befehl;
    }();
    return worte;
}

// A run that has been started and not yet waited for.
struct Gestartet {
    pid_t kind;
    int leitung; // the console pipe's reading end, or -1
    bool nur_erste_zeile;
    fs::path konsole;
    fs::path fehlerkanal;
};

// Starts the program in the directory, behind the words of `vorspann` (a
// command that starts it, such as a fault injector), with the extra
// environment variables `umgebung` ("NAME=value") and, unless 0, no file
// larger than `dateigrenze` bytes. New files get the umask 022. The console
// and error captures live beside the directory, named with `kennung` behind.
// `befehl` are the words that start the program itself.
inline Gestartet beginne(const fs::path& verzeichnis, const std::vector<std::string>& argumente,
                         Start start = Start::normal, const std::vector<std::string>& vorspann = {},
                         const std::vector<std::string>& umgebung = {}, rlim_t dateigrenze = 0,
                         const std::string& kennung = "", const std::vector<std::string>& befehl = programm())
{
    std::vector<std::string> worte = vorspann;
    if (start == Start::log_aus_leitung) {
        // As "zcat log.gz | wertsieb /dev/stdin bericht.txt" hands it over.
        worte.insert(worte.begin(), {"sh", "-c", "dd if=log bs=7 status=none | \"$0\" \"$@\""});
    }
    worte.insert(worte.end(), befehl.begin(), befehl.end());
    worte.insert(worte.end(), argumente.begin(), argumente.end());
    std::vector<char*> argv;
    for (std::string& wort : worte) {
        argv.push_back(wort.data());
    }
    argv.push_back(nullptr);

    const fs::path konsole = verzeichnis.parent_path() / ("konsole" + kennung);
    const fs::path fehlerkanal = verzeichnis.parent_path() / ("fehlerkanal" + kennung);
    // The console is a pipe where the run leaves it early, or where a file
    // would be cut by the program's own file-size limit.
    const bool ueber_leitung = start == Start::konsole_geht || dateigrenze != 0;
    int leitung[2] = {-1, -1};
    if (ueber_leitung && pipe(leitung) != 0) {
        return {-1, -1, false, konsole, fehlerkanal};
    }
    const pid_t kind = fork();
    if (kind == 0) {
        const int aus =
            ueber_leitung ? leitung[1] : open(konsole.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int err = open(fehlerkanal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (aus < 0 || err < 0 || chdir(verzeichnis.c_str()) != 0 || dup2(aus, 1) < 0 || dup2(err, 2) < 0) {
            _exit(127);
        }
        if (ueber_leitung) {
            close(leitung[0]);
            close(leitung[1]);
        }
        const bool schliessen[] = {start == Start::ohne_eingabe || start == Start::ohne_alle,
                                   start == Start::ohne_ausgabe || start == Start::ohne_alle,
                                   start == Start::ohne_fehlerkanal || start == Start::ohne_alle};
        for (int kanal = 0; kanal < 3; ++kanal) {
            if (schliessen[kanal]) {
                close(kanal);
            }
        }
        if (dateigrenze != 0) {
            const rlimit grenze{dateigrenze, dateigrenze};
            if (setrlimit(RLIMIT_FSIZE, &grenze) != 0) {
                _exit(127);
            }
        }
        umask(022);
        // A group of its own, so that a run killed for its time goes with
        // everything it started (strace's child, Wine's).
        setpgid(0, 0);
        // Wine takes the arguments and Linux's file names in the locale's
        // character set: UTF-8, as names in every script need.
        if (unter_windows()) {
            setenv("LC_ALL", "C.UTF-8", 1);
        }
        for (const std::string& variable : umgebung) {
            const std::size_t gleich = variable.find('=');
            setenv(variable.substr(0, gleich).c_str(), variable.substr(gleich + 1).c_str(), 1);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (ueber_leitung) {
        close(leitung[1]);
    }
    return {kind, leitung[0], start == Start::konsole_geht, konsole, fehlerkanal};
}

// Waits for the run to end and takes what it left on its console and error
// channel. A run that takes longer than hoechste_laufzeit is killed.
inline Lauf warte_auf(const Gestartet& lauf)
{
    if (lauf.kind < 0) {
        return {"", "the run could not be started", -1};
    }
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(hoechste_laufzeit);
    std::string gelesen;
    if (lauf.leitung >= 0) {
        gelesen = lies_aus(lauf.leitung, lauf.nur_erste_zeile, bis);
        close(lauf.leitung);
    }
    int status = 0;
    pid_t beendet = 0;
    while ((beendet = waitpid(lauf.kind, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < bis) {
        usleep(2000);
    }
    if (beendet == 0) {
        kill(-lauf.kind, SIGKILL);
        kill(lauf.kind, SIGKILL);
        waitpid(lauf.kind, &status, 0);
        return {"", "the run was killed after " + std::to_string(hoechste_laufzeit) + " s", -1};
    }
    if (beendet != lauf.kind) {
        return {"", "the run could not be waited for", -1};
    }
    return {lauf.leitung >= 0 ? gelesen : lies(lauf.konsole), lies(lauf.fehlerkanal),
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Runs the program to its end; the arguments are those of beginne().
inline Lauf starte(const fs::path& verzeichnis, const std::vector<std::string>& argumente, Start start = Start::normal,
                   const std::vector<std::string>& vorspann = {}, const std::vector<std::string>& umgebung = {},
                   rlim_t dateigrenze = 0, const std::vector<std::string>& befehl = programm())
{
    return warte_auf(beginne(verzeichnis, argumente, start, vorspann, umgebung, dateigrenze, "", befehl));
}

// A fresh working directory for the program; the console and error captures
// live beside it, outside the program's view.
class Arbeitsplatz {
public:
    Arbeitsplatz() { fs::create_directory(pfad()); }
    fs::path pfad() const { return basis_.pfad() / "arbeit"; }

private:
    Verzeichnis basis_;
};

// Every record but the first is reported, and the report is far larger than
// a pipe holds, so the program goes on writing after a reader has gone.
inline std::string langes_log(int zeilen)
{
    std::string text;
    for (int i = 0; i < zeilen; ++i) {
        const int sekunden = i * 5;
        char zeit[16];
        char wert[16];
        std::snprintf(zeit, sizeof zeit, "%02d:%02d:%02d", sekunden / 3600, sekunden / 60 % 60, sekunden % 60);
        std::snprintf(wert, sizeof wert, "%04d.%03d", i / 8, i % 8 * 125);
        text += satz(zeit, wert) + "\n";
    }
    return text;
}

} // namespace programmlauf

#endif
