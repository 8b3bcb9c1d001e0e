// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "Child.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads until end of file, which comes only when no process holds the pipe's write end any more,
// then closes fd: the caller hands the descriptor over.
std::string ReadAll(int fd)
{
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
        out.append(buf, n);
    close(fd);
    return out;
}

} // namespace

ChildResult RunInChild(const std::function<void()>& fn)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    // Text still in stdout's buffer would be copied by the fork and written a second time, into
    // the child's pipe.
    std::fflush(stdout);
    int pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        fn();
        // _exit flushes no stdio buffers, so this must come first; it also keeps the copy from
        // running the exit handlers and static destructors it shares with the tests.
        std::fflush(stdout);
        _exit(0);
    }
    // While the parent keeps its own write end open, ReadAll would never see the end.
    close(fds[1]);
    ChildResult result;
    // Drained before the wait: a child that has filled the pipe blocks until someone reads, and
    // would never end.
    result.out = ReadAll(fds[0]);
    waitpid(pid, &result.status, 0);
    return result;
}

namespace {

// The command line that starts the program with these additions to its
// environment. Cross-built, the tests run in an emulator, and so must the
// program: its environment then goes through the emulator's -E and -U, so
// that the emulator itself is untouched (it could not load a preloaded
// library of the target's).
std::vector<std::string> CommandLine(const std::vector<std::string>& argv, const ChildEnv& env)
{
    std::vector<std::string> line;
#ifdef NEWTON_EMULATOR
    std::stringstream emulator(NEWTON_EMULATOR);
    // Words are split at '|', so one may hold spaces: "a|b c" gives "a" and "b c".
    for (std::string word; std::getline(emulator, word, '|');)
        line.push_back(word);
    for (const auto& kv : env) {
        // {"A", "1"} becomes -E A=1, and {"A", ""} becomes -U A.
        line.push_back(kv.second.empty() ? "-U" : "-E");
        line.push_back(kv.second.empty() ? kv.first : kv.first + "=" + kv.second);
    }
#else
    (void)env;
#endif
    line.insert(line.end(), argv.begin(), argv.end());
    return line;
}

} // namespace

Child Child::Start(const std::vector<std::string>& argv, const ChildEnv& env)
{
    const std::vector<std::string> line = CommandLine(argv, env);
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    std::fflush(stdout);
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        // As from a terminal: whoever started the tests may have set these
        // signals to be ignored, and that would be inherited.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
#ifndef NEWTON_EMULATOR
        for (const auto& kv : env) {
            if (kv.second.empty())
                unsetenv(kv.first.c_str());
            else
                setenv(kv.first.c_str(), kv.second.c_str(), 1);
        }
#endif
        // The pointers lead into line's strings, which stay alive until exec replaces the process.
        // execvp needs the null at the end.
        std::vector<char*> args;
        args.reserve(line.size() + 1);
        for (const std::string& a : line)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails; the caller then sees an exit status of 127.
        _exit(127);
    }
    close(fds[1]);
    child.outFd = fds[0];
    return child;
}

testing::AssertionResult WaitWhileRunning(Child& child, const std::function<bool()>& done,
                                          const std::string& what, int pollMs)
{
    ChildResult r;
    bool ended = false;
    // The child is looked at first, so done() is not asked once it has ended. By then WaitFor has
    // reaped it and filled r.
    if (WaitUntil([&] { return (ended = child.WaitFor(r, 0)) || done(); }, waitTimeoutMs, pollMs) &&
        !ended)
        return testing::AssertionSuccess();
    if (ended)
        return testing::AssertionFailure()
            << "it ended, status " << r.status << ", before " << what << ": " << r.out;
    return testing::AssertionFailure() << "no " << what << " within " << waitTimeoutMs << " ms";
}

Child StartProgram(const ChildEnv& env, const std::vector<std::string>& args)
{
    const char* named = std::getenv("NEWTON_PROGRAM");
    std::vector<std::string> argv = {named != nullptr ? named : programPath};
    argv.insert(argv.end(), args.begin(), args.end());
    return Child::Start(argv, env);
}

bool Child::WaitFor(ChildResult& result, long long timeoutMs)
{
    int status;
    // With WNOHANG, waitpid gives 0 while the child runs. On a timeout result, pid and outFd stay
    // as they were, so the wait can be repeated.
    if (!WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs))
        return false;
    result.status = status;
    result.out = ReadAll(outFd);
    pid = -1;
    return true;
}

bool Child::WaitUntilStopped(long long timeoutMs)
{
    // Looked at without reaping: a child that ends is still WaitFor's.
    siginfo_t info = {};
    // An ending child also finishes this wait early; si_code then tells a stop from an end.
    if (!WaitUntil(
            [&] {
                // waitid also returns 0 when there is nothing to report, so a pid left in info
                // must not pass for news.
                info.si_pid = 0;
                return waitid(P_PID, pid, &info, WEXITED | WSTOPPED | WNOHANG | WNOWAIT) == 0 &&
                    info.si_pid == pid;
            },
            timeoutMs) ||
        info.si_code != CLD_STOPPED)
        return false;
    // Taken, so that the next stop is seen anew.
    int status;
    waitpid(pid, &status, WUNTRACED | WNOHANG);
    return true;
}

void Child::Continue()
{
    kill(pid, SIGCONT);
}

void Child::Kill()
{
    // After WaitFor has reaped the child pid is -1, and kill(-1) would signal every process this
    // one may signal.
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(outFd);
    pid = -1;
}

bool ExitedWith(const ChildResult& r, int code)
{
    return WIFEXITED(r.status) && WEXITSTATUS(r.status) == code;
}

testing::AssertionResult ReportedFailure(const ChildResult& r, const std::string& member)
{
    const std::string head = "Error in " + member + " : ";
    if (!ExitedWith(r, 1))
        return testing::AssertionFailure() << "wait status " << r.status << ", output: " << r.out;
    if (r.out.rfind(head, 0) != 0)
        return testing::AssertionFailure()
            << "the line does not start \"" << head << "\": " << r.out;
    // For CSDL::Init the head has 22 characters, so 23 are just the head and a newline, with no
    // reason given.
    if (r.out.size() <= head.size() + 1)
        return testing::AssertionFailure() << "no reason from SDL: " << r.out;
    // The first newline must be the last character: this refuses both a second line and a missing
    // newline.
    if (r.out.find('\n') != r.out.size() - 1)
        return testing::AssertionFailure() << "not one line: " << r.out;
    return testing::AssertionSuccess();
}

// A file that cannot be opened counts as 0 lines.
int CountLines(const std::string& path, const std::string& line)
{
    std::ifstream in(path);
    int n = 0;
    for (std::string got; std::getline(in, got);)
        n += got == line;
    return n;
}

bool CatchesSignal(int pid, int sig)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            // Signal n is bit n - 1 of the hexadecimal mask: SIGTERM, 15, is bit 14, or 4000.
            return (mask >> (sig - 1)) & 1;
        }
    }
    return false;
}
