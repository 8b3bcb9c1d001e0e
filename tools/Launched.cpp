// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// Runs a desktop's launcher (gtk-launch, kioclient) and exits with the
// status of the program it started. A launcher starts the program and
// ends; the program is then handed to the nearest process that adopts
// orphans, which this one becomes, so that its status is not lost.
//
//   launched NAME LAUNCHER [ARG...]
//
// The launcher must end with status 0, and exactly one process named NAME
// must be left: its status is this one's (a signal, 128 + its number).
// Others left, as helpers that a library starts and leaves, are named on
// standard error.

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: launched NAME LAUNCHER [ARG...]\n");
        return 2;
    }
    const std::string name = argv[1];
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
        execvp(argv[2], argv + 2);
        std::perror("launched: exec");
        _exit(127);
    }
    int programs = 0;
    int result = 2;
    for (;;) {
        // Its name while it can still be read, before it is reaped.
        siginfo_t ended = {};
        if (waitid(P_ALL, 0, &ended, WEXITED | WNOWAIT) != 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        std::string comm;
        std::getline(std::ifstream("/proc/" + std::to_string(ended.si_pid) + "/comm"), comm);
        int status = 0;
        const pid_t pid = waitpid(ended.si_pid, &status, 0);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (pid == launcher) {
            if (code != 0) {
                std::fprintf(stderr, "launched: %s ended with status %d\n", argv[2], code);
                return 2;
            }
        } else if (comm == name) {
            programs++;
            result = code;
        } else {
            std::fprintf(stderr, "launched: %s (%d) left by %s ended with status %d\n",
                         comm.c_str(), static_cast<int>(pid), argv[2], code);
        }
    }
    if (programs != 1) {
        std::fprintf(stderr, "launched: %s started %d processes named %s, not one\n", argv[2],
                     programs, name.c_str());
        return 2;
    }
    return result;
}
