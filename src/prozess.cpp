// SPDX-License-Identifier: MIT
#include "prozess.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

void richte_prozess_ein()
{
    // open() takes the lowest free descriptor: going up from 0, that is the
    // closed one.
    for (int kanal = STDIN_FILENO; kanal <= STDERR_FILENO; ++kanal) {
        if (::fcntl(kanal, F_GETFD) == -1 && errno == EBADF) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0 && null != kanal) {
                ::dup2(null, kanal);
                ::close(null);
            }
        }
    }
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
}
