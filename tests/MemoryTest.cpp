// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "Child.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

// A run of the real program on the off-screen driver, whose close request
// comes after the given number of rows, with these additions to its
// environment; prefix is what starts it (valgrind, say). The run must end
// with status 0.
void RunUntilClosed(int rows, ChildEnv env, std::vector<std::string> prefix = {})
{
    env.insert(env.end(), offScreen.begin(), offScreen.end());
    env.emplace_back("NEWTON_TRACE_QUIT", "present:" + std::to_string(rows));
    prefix.emplace_back(programPath);
    Child child = Child::Start(prefix, env);
    ChildResult r;
    if (!child.WaitFor(r)) {
        child.Kill();
        ADD_FAILURE() << "the program did not end";
        return;
    }
    EXPECT_TRUE(ExitedWith(r, 0)) << "status " << r.status << "\n" << r.out;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return text;
}

// A run under valgrind, from the start to a close request while drawing:
// no memory error.
TEST(MemcheckTest, RunHasNoMemoryErrors)
{
    const std::string log = testing::TempDir() + "newton-memcheck-" + std::to_string(getpid());
    RunUntilClosed(40, {{"LD_PRELOAD", sdlTracePath}},
                   {VALGRIND, "--error-exitcode=1",
                    std::string("--suppressions=") + valgrindSuppressionsPath,
                    "--log-file=" + log});
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("ERROR SUMMARY: 0 errors"), std::string::npos) << text;
}

// How many heap blocks the program's own code allocates in a run (counted by
// tools/AllocCount.cpp), the libraries' own allocations left out.
long OwnAllocations(int rows)
{
    const std::string file = testing::TempDir() + "newton-allocations-" + std::to_string(getpid());
    RunUntilClosed(rows,
                   {{"LD_PRELOAD", std::string(sdlTracePath) + ":" + allocCountPath},
                    {"NEWTON_ALLOCATIONS", file}});
    const std::string text = ReadFile(file);
    return text.empty() ? -1 : std::stol(text);
}

// One pixel buffer for the whole run: drawing more rows allocates nothing
// more. What SDL allocates for itself is SDL's: SDL 3 allocates for every
// frame it shows. The SDL calls the program makes, the same for every row,
// are checked by the recorded runs.
TEST(MemcheckTest, NothingIsAllocatedPerRow)
{
    const long few = OwnAllocations(2);
    const long many = OwnAllocations(40);
    EXPECT_GT(few, 0);
    EXPECT_EQ(many, few);
}

} // namespace
