// SPDX-License-Identifier: MIT
// Starts a program N times, one after the other, with its standard output
// on /dev/null, and prints the seconds all starts took and the minor page
// faults of one start. Each start is one fork and one exec, with no shell in
// between, so that the program's own start is what is measured.
//
//   starter N PROGRAM [ARGUMENT...]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: starter N PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const long starts = std::atol(argv[1]);
    const int null = open("/dev/null", O_WRONLY);
    if (starts <= 0 || null < 0) {
        return 2;
    }
    const auto anfang = std::chrono::steady_clock::now();
    for (long i = 0; i < starts; ++i) {
        const pid_t kind = fork();
        if (kind == 0) {
            dup2(null, 1);
            execv(argv[2], argv + 2);
            _exit(127);
        }
        int status = 0;
        if (kind < 0 || waitpid(kind, &status, 0) != kind || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "starter: %s failed\n", argv[2]);
            return 1;
        }
    }
    const std::chrono::duration<double> dauer = std::chrono::steady_clock::now() - anfang;
    rusage kinder{};
    getrusage(RUSAGE_CHILDREN, &kinder);
    std::printf("%.4f %.1f\n", dauer.count(), static_cast<double>(kinder.ru_minflt) / static_cast<double>(starts));
    return 0;
}
