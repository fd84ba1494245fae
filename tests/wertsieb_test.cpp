// Runs the built program in a fresh directory per case and compares the exact
// bytes of standard output, standard error, the files it leaves and the exit
// code.

#include "begruessung.h"
#include "referenz.h"
#include "verzeichnis.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string banner = "\nwertsieb 0.12005, ein Sieb f\xFCr die Protokolle von Durchflussz\xE4hlern\n";
const std::string syntax = "\nSyntax : wertsieb 'Datei welche die Werte enth\xE4lt' 'Ausgabedatei'\n\n"
                           "wertsieb erwartet als Eingabeformat eine ASCII-Datei im Format "
                           "'11/16/2005;03:25:31 PM;4.718', also DATUM;UHRZEIT;WERT\n\n";
const std::string demo_fehler = "\nFehler beim erstellen der Demo-Eingangswertedatei !\n\n";
const std::string erstellen_fehler = "\n\nFehler beim Erstellen der Ausgabedatei\n";
const std::string oeffnen_fehler = "\n\nFehler beim \xD6"
                                   "ffnen der Wertedatei\n";
const std::string dieselbe_fehler = "\n\nFehler: Ausgabedatei und Wertedatei sind dieselbe Datei\n";
const std::string schreiben_fehler = "\n\nFehler beim Schreiben der Ausgabedatei\n";
const std::string lesen_fehler = "\n\nFehler beim Lesen der Wertedatei\n";

const std::string kopfzeile = "#Die Formatierung MUSS EXAKT beachtet werden!!";

std::string satz(const std::string& zeit, const std::string& wert)
{
    return "     16/11/2005           " + zeit + "            " + wert;
}

const std::vector<std::string> demo_saetze = {
    satz("15:25:31", "0004.718"), satz("15:46:16", "0004.732"), satz("15:46:17", "0004.774"),
    satz("15:46:19", "0004.858"), satz("15:46:20", "0004.914"), satz("15:46:21", "0004.956"),
    satz("15:46:22", "0004.998"), satz("15:46:23", "0005.026"), satz("15:48:58", "0005.040"),
};

std::string verbinde(const std::vector<std::string>& zeilen, const std::string& ende = "\n")
{
    std::string text;
    for (const std::string& zeile : zeilen) {
        text += zeile + ende;
    }
    return text;
}

const std::string demo = kopfzeile + "\n" + verbinde(demo_saetze);

const std::string beispiel = "Zeit : 15:25:31 Durchfluss :4.718 Differenz : 4.718\n"
                             "Zeit : 15:46:16 Durchfluss :4.732 Differenz : 0.0139999\n"
                             "Zeit : 15:48:58 Durchfluss :5.04 Differenz : 0.308\n";

std::string aufgefuellt(const std::string& zeile, std::size_t laenge)
{
    return zeile + std::string(laenge - zeile.size(), 'x');
}

std::string lies(const fs::path& pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

void schreib(const fs::path& pfad, const std::string& inhalt)
{
    std::ofstream(pfad, std::ios::binary) << inhalt;
}

struct Lauf {
    std::string konsole;
    std::string fehlerkanal;
    int exitcode;
};

Lauf starte(const fs::path& verzeichnis, const std::vector<std::string>& argumente)
{
    std::vector<char*> argv;
    std::string programm = WERTSIEB_PROGRAMM;
    argv.push_back(programm.data());
    std::vector<std::string> kopie = argumente;
    for (std::string& argument : kopie) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const fs::path konsole = verzeichnis.parent_path() / "konsole";
    const fs::path fehlerkanal = verzeichnis.parent_path() / "fehlerkanal";
    const pid_t kind = fork();
    if (kind == 0) {
        const int aus = open(konsole.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(fehlerkanal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (aus < 0 || err < 0 || chdir(verzeichnis.c_str()) != 0 || dup2(aus, 1) < 0 || dup2(err, 2) < 0) {
            _exit(127);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(kind, &status, 0);
    return {lies(konsole), lies(fehlerkanal), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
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

enum class Art { datei, verzeichnis, symlink, hardlink };

struct Vorlage {
    std::string pfad;
    std::string inhalt; // the text of a file, or the target of a link
    Art art = Art::datei;
};

struct Erwartung {
    std::string pfad;
    std::string inhalt;
};

struct Fall {
    const char* name;
    std::vector<std::string> argumente;
    std::vector<Vorlage> vorher;
    std::string konsole;
    int exitcode;
    std::vector<Erwartung> nachher; // "werte.sample" holds the demo unless named here or made a directory
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Fall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

void lege_an(const fs::path& arbeit, const Vorlage& vorlage)
{
    const fs::path pfad = arbeit / vorlage.pfad;
    switch (vorlage.art) {
    case Art::datei:
        schreib(pfad, vorlage.inhalt);
        break;
    case Art::verzeichnis:
        fs::create_directory(pfad);
        break;
    case Art::symlink:
        fs::create_symlink(vorlage.inhalt, pfad);
        break;
    case Art::hardlink:
        fs::create_hard_link(arbeit / vorlage.inhalt, pfad);
        break;
    }
}

void pruefe(const Fall& fall)
{
    Arbeitsplatz platz;
    bool demo_ist_verzeichnis = false;
    for (const Vorlage& vorlage : fall.vorher) {
        lege_an(platz.pfad(), vorlage);
        demo_ist_verzeichnis |= vorlage.pfad == "werte.sample" && vorlage.art == Art::verzeichnis;
    }

    const Lauf lauf = starte(platz.pfad(), fall.argumente);

    EXPECT_EQ(lauf.konsole, fall.konsole);
    EXPECT_EQ(lauf.fehlerkanal, "");
    EXPECT_EQ(lauf.exitcode, fall.exitcode);
    bool demo_genannt = false;
    for (const Erwartung& erwartung : fall.nachher) {
        EXPECT_TRUE(fs::is_regular_file(platz.pfad() / erwartung.pfad)) << erwartung.pfad;
        EXPECT_EQ(lies(platz.pfad() / erwartung.pfad), erwartung.inhalt) << erwartung.pfad;
        demo_genannt |= erwartung.pfad == "werte.sample";
    }
    if (demo_ist_verzeichnis) {
        EXPECT_TRUE(fs::is_directory(platz.pfad() / "werte.sample"));
    } else if (!demo_genannt) {
        EXPECT_EQ(lies(platz.pfad() / "werte.sample"), demo);
    }
}

std::string fallname(const testing::TestParamInfo<Fall>& info)
{
    return info.param.name;
}

const Vorlage log_mit_einem_satz{"log", satz("15:25:31", "0004.500") + "\n"};
const std::string bericht_eines_satzes = "Zeit : 15:25:31 Durchfluss :4.5 Differenz : 4.5\n";

// clang-format off
const Fall aufrufe[] = {
    {"worked_example", {"werte.sample", "aus.txt"}, {}, banner + beispiel, 0, {{"aus.txt", beispiel}}},
    {"no_arguments", {}, {}, banner + syntax + erstellen_fehler, 1, {}},
    {"one_argument", {"werte.sample"}, {}, banner + syntax + erstellen_fehler, 1, {}},
    {"three_arguments", {"werte.sample", "aus.txt", "mehr"}, {}, banner + syntax + beispiel, 0, {{"aus.txt", beispiel}}},
    {"old_demo_replaced", {"werte.sample", "aus.txt"}, {{"werte.sample", "alt\n"}}, banner + beispiel, 0,
     {{"aus.txt", beispiel}}},
    {"demo_not_creatable", {"log", "aus.txt"}, {{"werte.sample", "", Art::verzeichnis}, log_mit_einem_satz},
     banner + demo_fehler + bericht_eines_satzes, 0, {{"aus.txt", bericht_eines_satzes}}},
    {"demo_not_creatable_no_arguments", {}, {{"werte.sample", "", Art::verzeichnis}},
     banner + demo_fehler + erstellen_fehler, 1, {}},
    {"output_in_missing_directory", {"werte.sample", "fehlt/aus.txt"}, {}, banner + erstellen_fehler, 1, {}},
    {"output_is_directory", {"werte.sample", "verz"}, {{"verz", "", Art::verzeichnis}}, banner + erstellen_fehler, 1, {}},
    {"missing_input", {"fehlt.txt", "aus.txt"}, {}, banner + oeffnen_fehler, 2, {{"aus.txt", ""}}},
    {"existing_output_truncated", {"log", "aus.txt"}, {log_mit_einem_satz, {"aus.txt", "alter Bericht\n"}},
     banner + bericht_eines_satzes, 0, {{"aus.txt", bericht_eines_satzes}}},
    {"demo_as_output", {"log", "werte.sample"}, {log_mit_einem_satz}, banner + bericht_eines_satzes, 0,
     {{"werte.sample", bericht_eines_satzes}}},
    // Input and output the same file: the log is left as it was.
    {"same_file_demo", {"werte.sample", "werte.sample"}, {}, banner + dieselbe_fehler, 1, {}},
    {"same_file_other_spelling", {"log", "./../arbeit/log"}, {log_mit_einem_satz}, banner + dieselbe_fehler, 1,
     {{"log", log_mit_einem_satz.inhalt}}},
    {"same_file_through_symlink", {"log", "verweis"}, {log_mit_einem_satz, {"verweis", "log", Art::symlink}},
     banner + dieselbe_fehler, 1, {{"log", log_mit_einem_satz.inhalt}}},
    {"same_file_through_hard_link", {"zweitname", "log"}, {log_mit_einem_satz, {"zweitname", "log", Art::hardlink}},
     banner + dieselbe_fehler, 1, {{"log", log_mit_einem_satz.inhalt}}},
    {"different_files_same_content", {"log", "kopie"}, {log_mit_einem_satz, {"kopie", log_mit_einem_satz.inhalt}},
     banner + bericht_eines_satzes, 0, {{"kopie", bericht_eines_satzes}}},
    // The output cannot be written: the console still gets every report line.
    {"output_full", {"werte.sample", "/dev/full"}, {}, banner + beispiel + schreiben_fehler, 1, {}},
    {"output_full_nothing_reported", {"log", "/dev/full"}, {{"log", kopfzeile + "\n"}}, banner, 0, {}},
    // The input cannot be read.
    {"input_is_directory", {"verz", "aus.txt"}, {{"verz", "", Art::verzeichnis}}, banner + lesen_fehler, 2,
     {{"aus.txt", ""}}},
    {"input_is_directory_output_full", {"verz", "/dev/full"}, {{"verz", "", Art::verzeichnis}}, banner + lesen_fehler,
     2, {}},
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
    {"first_record_one_second", verbinde({satz("00:00:01", "0002.250")}),
     "Zeit : 0:0:1 Durchfluss :2.25 Differenz : 2.25\n"},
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
    {"each_field_compared_alone_same_reading", verbinde({satz("16:05:00", "0001.000"), satz("15:10:00", "0001.000")}),
     "Zeit : 16:5:0 Durchfluss :1 Differenz : 1\nZeit : 15:10:0 Durchfluss :1 Differenz : 0\n"},
    {"six_significant_digits", verbinde({satz("00:00:05", "9999.999")}),
     "Zeit : 0:0:5 Durchfluss :10000 Differenz : 10000\n"},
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
