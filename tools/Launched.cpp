// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// Runs a desktop's launcher (gtk-launch, kioclient) and exits with the
// status of the program it started. A launcher starts the program and
// ends; the program is then handed to the nearest process that adopts
// orphans, which this one becomes, so that its status is not lost.
//
//   launched LAUNCHER [ARG...]
//
// The launcher must end with status 0, and exactly one program must be
// left: its status is this one's (a signal, 128 + its number).

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: launched LAUNCHER [ARG...]\n");
        return 2;
    }
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("launched: prctl");
        return 2;
    }
    const pid_t launcher = fork();
    if (launcher < 0) {
        std::perror("launched: fork");
        return 2;
    }
    if (launcher == 0) {
        execvp(argv[1], argv + 1);
        std::perror("launched: exec");
        _exit(127);
    }
    int programs = 0;
    int result = 2;
    for (;;) {
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (pid == launcher) {
            if (code != 0) {
                std::fprintf(stderr, "launched: %s ended with status %d\n", argv[1], code);
                return 2;
            }
            continue;
        }
        programs++;
        result = code;
    }
    if (programs != 1) {
        std::fprintf(stderr, "launched: %s started %d programs, not one\n", argv[1], programs);
        return 2;
    }
    return result;
}
