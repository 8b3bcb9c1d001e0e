// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "BufferHash.h"
#include "Child.h"
#include "KnownPicture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

ChildResult RunProgram(const std::vector<std::string>& args, const ChildEnv& env)
{
    Child child = StartProgram(env, args);
    ChildResult result;
    if (!child.WaitFor(result)) {
        child.Kill();
        ADD_FAILURE() << "the program did not end within " << waitTimeoutMs << " ms";
    }
    return result;
}

// No renderer to be had: SDL is asked for one it does not have. (The dummy
// driver has no accelerated renderer, but SDL 3 then gives its software one.)
TEST(ProgramTest, WithoutARendererReportsAndExits)
{
    ChildResult r = RunProgram(
        {}, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "no-such-renderer"}});
    EXPECT_TRUE(ReportedFailure(r, "CSDL::CreateRenderer"));
}

TEST(ProgramTest, InterruptEndsTheRunCleanly)
{
    // SDL turns SIGINT into a quit request once it is up, which the recorded
    // window shows; before that the signal would simply kill the process.
    std::string trace = testing::TempDir() + "newton-interrupt-" + std::to_string(getpid());
    ChildEnv env = offScreen;
    env.emplace_back("LD_PRELOAD", sdlTracePath);
    env.emplace_back("NEWTON_TRACE", trace);
    Child child = StartProgram(env);
    ASSERT_TRUE(WaitUntil([&] {
        std::ifstream in(trace);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return all.find("CreateWindow") != std::string::npos;
    })) << "SDL never made the window";
    kill(child.pid, SIGINT);
    ChildResult r;
    ASSERT_TRUE(child.WaitFor(r)) << "the program did not end after SIGINT";
    std::remove(trace.c_str());
    EXPECT_TRUE(ExitedWith(r, 0)) << "status " << r.status;
    EXPECT_EQ(r.out, "");
}

// A run of the real program with every SDL call it makes recorded. The
// moments are the recorder's: "present:N" or "delay:N".
std::vector<std::string> Traced(const std::string& quit, int eventsBeforeQuit,
                                const std::string& exposures = "",
                                const std::vector<std::string>& args = {})
{
    std::string trace = testing::TempDir() + "newton-trace-" + std::to_string(getpid());
    ChildEnv env = offScreen;
    env.emplace_back("LD_PRELOAD", sdlTracePath);
    env.emplace_back("NEWTON_TRACE", trace);
    env.emplace_back("NEWTON_TRACE_QUIT", quit);
    env.emplace_back("NEWTON_TRACE_EVENTS_BEFORE_QUIT", std::to_string(eventsBeforeQuit));
    env.emplace_back("NEWTON_TRACE_EXPOSE", exposures);
    ChildResult r = RunProgram(args, env);
    EXPECT_TRUE(ExitedWith(r, 0)) << "status " << r.status;
    EXPECT_EQ(r.out, "");

    std::vector<std::string> lines;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::remove(trace.c_str());
    return lines;
}

// The hash of the frame shown after each row y: rows 0 to y of the
// picture, and opaque black below. Taken once per test process, in one pass
// over the picture: each run checks the same 720 frames.
const std::vector<std::string>& FrameHashes()
{
    static const std::vector<std::string> hashes = [] {
        const size_t rowSize = size_t(pictureWidth) * sizeof(CColor);
        const std::vector<CColor> blackRow(pictureWidth, CColor(0, 0, 0, 255));
        const uint64_t black = BufferHash(blackRow.data(), rowSize);
        // below[n]: the hash of n black rows.
        std::vector<uint64_t> below(pictureHeight, 0);
        for (int n = 1; n < pictureHeight; n++)
            below[n] = BufferHashJoin(below[n - 1], black, rowSize);
        const std::vector<CColor>& picture = KnownPicture();
        std::vector<std::string> all;
        uint64_t drawn = 0;
        for (int y = 0; y < pictureHeight; y++) {
            drawn = BufferHashJoin(drawn, BufferHash(picture.data() + RowStart(y), rowSize),
                                   rowSize);
            const int rest = pictureHeight - 1 - y;
            char hash[17];
            std::snprintf(hash, sizeof hash, "%016llx",
                          static_cast<unsigned long long>(
                              BufferHashJoin(drawn, below[rest], size_t(rest) * rowSize)));
            all.emplace_back(hash);
        }
        return all;
    }();
    return hashes;
}

// The calls that show the frame after the given number of rows: upload,
// copy, present.
std::vector<std::string> Shown(int rows)
{
    return {"UpdateTexture texture null 5120 " + FrameHashes()[rows - 1],
            "RenderCopy renderer texture null null", "RenderPresent renderer"};
}

// In the idle calls given to Expected: the finished picture shown again.
const char* const showAgain = "show again";

// The calls of a run that draws the given number of rows and then makes the
// given idle calls.
std::vector<std::string> Expected(int rows, const std::vector<std::string>& idle)
{
    const std::string size = std::to_string(pictureWidth) + " " + std::to_string(pictureHeight);
    std::vector<std::string> lines = {
        "Init 32",
        "CreateWindow \"" + std::string(windowTitle) + "\" 536805376 536805376 " + size + " 4",
        "CreateRenderer window -1 2",
        // BGRA32: 372645892, ARGB8888, on a little-endian machine.
        "CreateTexture renderer " + std::to_string(SDL_PIXELFORMAT_BGRA32) + " 0 " + size,
    };
    for (int y = 0; y < rows; y++) {
        for (const std::string& line : Shown(y + 1))
            lines.push_back(line);
        lines.emplace_back("PollEvent");
    }
    for (const std::string& line : idle) {
        if (line != showAgain) {
            lines.push_back(line);
            continue;
        }
        for (const std::string& shown : Shown(rows))
            lines.push_back(shown);
    }
    for (const char* line :
         {"DestroyTexture texture", "DestroyRenderer renderer", "DestroyWindow window", "Quit"})
        lines.emplace_back(line);
    return lines;
}

void ExpectSameCalls(const std::vector<std::string>& got, const std::vector<std::string>& want)
{
    for (size_t i = 0; i < got.size() && i < want.size(); i++)
        ASSERT_EQ(got[i], want[i]) << "call " << i;
    EXPECT_EQ(got.size(), want.size());
}

TEST(ProgramTest, FullRunDrawsRowByRowThenIdles)
{
    // Arguments are ignored. The close request comes while idle: the loop
    // polls, sleeps 16 ms, polls the request, sleeps once more, and ends.
    std::vector<std::string> got = Traced("delay:1", 0, "", {"--help", "-w", "640"});
    ExpectSameCalls(got,
                    Expected(pictureHeight, {"PollEvent", "Delay 16", "PollEvent", "Delay 16"}));
}

TEST(ProgramTest, CloseWhileDrawingStopsAtTheEndOfARow)
{
    const struct {
        int afterPresent;
        int eventsBefore;
        int rows;
        std::vector<std::string> idle;
    } cases[] = {
        {1, 0, 1, {}},
        {300, 0, 300, {}},
        // Each event queued in front of the request costs one more row.
        {100, 3, 103, {}},
        // Seen only once idle: no row is drawn twice, and the wait ends.
        {pictureHeight - 1, 2, pictureHeight, {"PollEvent", "Delay 16"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("quit after present " + std::to_string(c.afterPresent) + " behind " +
                     std::to_string(c.eventsBefore) + " events");
        std::vector<std::string> got = Traced("present:" + std::to_string(c.afterPresent),
                                              c.eventsBefore);
        ExpectSameCalls(got, Expected(c.rows, c.idle));
    }
}

TEST(ProgramTest, ExposedWindowIsShownAgainBeforeTheNextDelay)
{
    const std::string lastRow = "present:" + std::to_string(pictureHeight);
    const struct {
        std::string exposures;
        std::string quit;
        std::vector<std::string> idle;
    } cases[] = {
        // Exposed while drawing, then while idle twice in a row and once
        // more later. The next row's update covers an exposure while
        // drawing, so idling starts as without one; each exposure taken
        // while idle shows the picture once, then the wait goes on.
        {"present:300 present:500 delay:1 delay:2 delay:4",
         "delay:5",
         {"PollEvent", "Delay 16", "PollEvent", showAgain, "Delay 16", "PollEvent", showAgain,
          "Delay 16", "PollEvent", "Delay 16", "PollEvent", showAgain, "Delay 16", "PollEvent",
          "Delay 16"}},
        // Exposed after the last row was shown: the first idle round shows
        // it again.
        {lastRow, "delay:1", {"PollEvent", showAgain, "Delay 16", "PollEvent", "Delay 16"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("exposed at " + c.exposures);
        ExpectSameCalls(Traced(c.quit, 0, c.exposures), Expected(pictureHeight, c.idle));
    }
}

} // namespace
