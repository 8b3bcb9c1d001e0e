// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "Child.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <unistd.h>

namespace {

// How many heap blocks a run of the real program allocates, as valgrind
// counts them, when the close request comes after the given number of rows.
// Any memory error in the run fails it.
long Allocations(int rows)
{
    std::string log = testing::TempDir() + "newton-memcheck-" + std::to_string(getpid());
    ChildEnv env = offScreen;
    env.push_back({"LD_PRELOAD", SDL_TRACE});
    env.push_back({"NEWTON_TRACE_QUIT", "present:" + std::to_string(rows)});
    Child child = Child::Start({VALGRIND, "--error-exitcode=1", "--suppressions=" VALGRIND_SUPPRESSIONS,
                                "--log-file=" + log, NEWTON_FRACTAL},
                               env);
    ChildResult r;
    if (!child.WaitFor(r)) {
        child.Kill();
        ADD_FAILURE() << "the program did not end under valgrind";
        return -1;
    }
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(log.c_str());
    EXPECT_TRUE(ExitedWith(r, 0)) << "status " << r.status << "\n" << text;
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("total heap usage: ([0-9,]+) allocs"))) {
        ADD_FAILURE() << "no heap summary from valgrind:\n" << text;
        return -1;
    }
    std::string digits = m[1];
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    return std::stol(digits);
}

// One pixel buffer for the whole run: drawing more rows allocates nothing
// more, neither in the program nor in what it asks of SDL.
TEST(MemcheckTest, NothingIsAllocatedPerRow)
{
    long few = Allocations(2);
    long many = Allocations(40);
    EXPECT_GT(few, 0);
    EXPECT_EQ(many, few);
}

} // namespace
