// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

// The tests' harness: children (the real program among them) with their
// environment, where the build keeps what they run (BuildPaths.h), the one
// wait policy (Wait.h) and the off-screen set-up (OffScreen.h).

#include "BuildPaths.h"
#include "OffScreen.h"
#include "Wait.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A finished child process: what it wrote on standard output and how it ended.
struct ChildResult {
    std::string out;
    int status = -1; // the raw wait status
};

// Runs fn in a forked copy of this process, which exits 0 if fn returns.
ChildResult RunInChild(const std::function<void()>& fn);

// Variables added to (or, with an empty value, removed from) this process's
// environment for a child.
using ChildEnv = std::vector<std::pair<std::string, std::string>>;

// A child started from a program file.
struct Child {
    int pid = -1;
    int outFd = -1;

    static Child Start(const std::vector<std::string>& argv, const ChildEnv& env);
    // Waits at most timeoutMs; false when the child is still running.
    bool WaitFor(ChildResult& result, long long timeoutMs = waitTimeoutMs);
    // Ends a child that is still running and reaps it.
    void Kill();
    // Waits at most timeoutMs until the child has stopped (SIGSTOP); false
    // when it ends or runs on. Continue() lets it go on.
    bool WaitUntilStopped(long long timeoutMs = waitTimeoutMs);
    void Continue();
};

// Waits until done() says yes while the child runs (WaitUntil); fails,
// saying so, when the child ends first or the wait runs out. what names
// what is awaited.
testing::AssertionResult WaitWhileRunning(Child& child, const std::function<bool()>& done,
                                          const std::string& what, int pollMs = 10);

// The real program with these arguments, in this environment (added to this
// process's): this build's, or the command that NEWTON_PROGRAM names (an
// installed one, which the test command checks in other Debian releases).
Child StartProgram(const ChildEnv& env, const std::vector<std::string>& args = {});

// Whether the child exited normally with this status.
bool ExitedWith(const ChildResult& r, int code);

// Whether the child failed as a checked SDL call makes it: status 1 and one
// line "Error in <member> : <SDL's reason>" on standard output.
testing::AssertionResult ReportedFailure(const ChildResult& r, const std::string& member);

// How many lines of the file are exactly this: of the recorder's trace
// (tools/SdlTrace.cpp), as far as the program has written it.
int CountLines(const std::string& path, const std::string& line);

// Whether the process has a handler for the signal installed.
bool CatchesSignal(int pid, int sig);
