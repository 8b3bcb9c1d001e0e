// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "Child.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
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
    Child child = Child::Start({VALGRIND, "--error-exitcode=1",
                                std::string("--suppressions=") + VALGRIND_SUPPRESSIONS,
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
    // "total heap usage: 1,234 allocs, ...": the count, without its commas.
    const std::string heading = "total heap usage: ";
    size_t from = text.find(heading);
    size_t to = std::string::npos;
    if (from != std::string::npos) {
        from += heading.size();
        to = text.find_first_not_of("0123456789,", from);
    }
    if (to == std::string::npos || to == from || text.compare(to, 7, " allocs") != 0) {
        ADD_FAILURE() << "no heap summary from valgrind:\n" << text;
        return -1;
    }
    std::string digits = text.substr(from, to - from);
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
