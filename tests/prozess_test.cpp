// SPDX-License-Identifier: MIT
// The process set-up: a standard descriptor that the caller left closed is
// the null device afterwards, so that no file the program opens takes its
// number, and the open ones are left as they were.

#include "betriebssystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

struct Schliessung {
    const char* name;
    std::vector<int> geschlossen;
};

void PrintTo(const Schliessung& fall, std::ostream* aus)
{
    *aus << fall.name;
}

bool gleich(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_rdev == b.st_rdev;
}

// In a child: what went wrong, as its exit code.
enum Befund { in_ordnung, kein_nullgeraet, veraendert, datei_auf_standardkanal, nicht_gelaufen };

Befund in_kind(const std::vector<int>& geschlossen)
{
    struct stat null {};
    struct stat vorher[3]{};
    // Each of the three is some open file first, so that a slip shows.
    for (int kanal = 0; kanal < 3; ++kanal) {
        const int datei = open("/dev/zero", O_RDONLY);
        if (datei < 0 || dup2(datei, kanal) < 0 || fstat(kanal, &vorher[kanal]) != 0) {
            return nicht_gelaufen;
        }
        if (datei > 2) {
            close(datei);
        }
    }
    if (stat("/dev/null", &null) != 0) {
        return nicht_gelaufen;
    }
    for (const int kanal : geschlossen) {
        close(kanal);
    }
    if (!richte_prozess_ein()) {
        return kein_nullgeraet;
    }
    for (int kanal = 0; kanal < 3; ++kanal) {
        struct stat jetzt {};
        const bool zu = std::find(geschlossen.begin(), geschlossen.end(), kanal) != geschlossen.end();
        if (fstat(kanal, &jetzt) != 0) {
            return kein_nullgeraet;
        }
        if (zu && !gleich(jetzt, null)) {
            return kein_nullgeraet;
        }
        if (!zu && !gleich(jetzt, vorher[kanal])) {
            return veraendert;
        }
    }
    const int eigene = open("/dev/zero", O_RDONLY);
    return eigene > 2 ? in_ordnung : datei_auf_standardkanal;
}

const Schliessung schliessungen[] = {
    {"stdin", {0}},           {"stdout", {1}}, {"stderr", {2}}, {"stdin_and_stderr", {0, 2}},
    {"all_three", {0, 1, 2}}, {"none", {}},
};

class Einrichtung : public testing::TestWithParam<Schliessung> {};

TEST_P(Einrichtung, ClosedStandardDescriptorsBecomeTheNullDevice)
{
    const pid_t kind = fork();
    if (kind == 0) {
        _exit(in_kind(GetParam().geschlossen));
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), in_ordnung)
        << "1: a closed descriptor is not the null device, 2: an open one was changed, "
           "3: a new file took a standard descriptor";
}

INSTANTIATE_TEST_SUITE_P(Tabelle, Einrichtung, testing::ValuesIn(schliessungen),
                         [](const testing::TestParamInfo<Schliessung>& info) { return std::string(info.param.name); });

} // namespace
