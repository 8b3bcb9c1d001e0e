// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// The real program on an X server of its own that the test ends, or whose
// connection to it the test kills: a failure, said in the program's one
// line. Signals still end it cleanly there.
#include "Child.h"
#include "DisplayLoss.h"
#include "Picture.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// An X server for one run (Xvfb, on a free display number), and the
// program on it with its SDL calls recorded.
class LostXWindowTest : public ::testing::Test {
protected:
    Child server, program;
    std::string display;
    std::string trace = testing::TempDir() + "newton-lost-x-" + std::to_string(getpid());

    void TearDown() override
    {
        program.Kill();
        server.Kill();
        std::remove(trace.c_str());
    }

    void StartServer()
    {
        // -displayfd: the server takes the first free number and writes it
        // on its standard output once it accepts connections.
        server = Child::Start({XVFB, "-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten",
                               "tcp", "-noreset"},
                              {});
        std::string number;
        char c = 0;
        while (read(server.outFd, &c, 1) == 1 && c != '\n')
            number += c;
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display = ":" + number;
    }

    // The program on that server as a user starts it, its video driver as
    // SDL picks it; it has shown count lines that are this one.
    void StartProgramUntil(const std::string& line, int count)
    {
        ASSERT_NO_FATAL_FAILURE(StartServer());
        // Not an earlier run's trace.
        std::remove(trace.c_str());
        program = StartProgram({{"DISPLAY", display},
                                {"WAYLAND_DISPLAY", ""},
                                {"SDL_VIDEODRIVER", ""},
                                {"SDL_RENDER_DRIVER", ""},
                                {"LD_PRELOAD", sdlTracePath},
                                {"NEWTON_TRACE", trace}});
        ASSERT_TRUE(WaitWhileRunning(
            program, [&] { return CountLines(trace, line) >= count; },
            std::to_string(count) + " of \"" + line + "\" in the trace"))
            << "the program";
    }

    // The program fails, saying that it lost this server.
    void ExpectLost()
    {
        ChildResult r;
        ASSERT_TRUE(program.WaitFor(r, promptMs)) << "the program did not end";
        EXPECT_TRUE(ReportedFailure(r, "CSDL::WatchDisplay"));
        EXPECT_NE(r.out.find("X display " + display + ":"), std::string::npos) << r.out;
    }
};

TEST_F(LostXWindowTest, EndedServerIsAFailure)
{
    for (const DisplayLoss& c : displayLosses) {
        SCOPED_TRACE(c.when);
        ASSERT_NO_FATAL_FAILURE(StartProgramUntil(c.line, c.count));
        kill(server.pid, c.signal);
        ASSERT_NO_FATAL_FAILURE(ExpectLost());
        if (std::string(c.line) == present) {
            EXPECT_LT(CountLines(trace, present), pictureHeight) << "it was drawing no more";
        }
        server.Kill();
    }
}

// Another client takes the window from the program: it kills the
// window's connection (as xkill does), or destroys the window (as an X
// server does to the windows of a compositor that has ended).
TEST_F(LostXWindowTest, WindowTakenByAnotherClientIsAFailure)
{
    const struct {
        const char* what;
        void (XDisplay::*take)(Window);
    } cases[] = {{"killed connection", &XDisplay::KillClient},
                 {"destroyed window", &XDisplay::Destroy}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartProgramUntil(present, 1));
        {
            XDisplay x(display);
            ASSERT_NE(x.display, nullptr) << "cannot reach the X server " << display;
            Window window = x.Find(windowTitle);
            ASSERT_NE(window, 0U) << "no window titled " << windowTitle;
            (x.*c.take)(window);
        }
        ASSERT_NO_FATAL_FAILURE(ExpectLost());
        server.Kill();
    }
}

// A signal is a request to end, not a loss.
TEST_F(LostXWindowTest, SignalsStillEndItWithStatusZero)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        ASSERT_NO_FATAL_FAILURE(StartProgramUntil(present, 1));
        kill(program.pid, signal);
        ChildResult r;
        ASSERT_TRUE(program.WaitFor(r)) << "the program did not end";
        EXPECT_TRUE(ExitedWith(r, 0)) << "status " << r.status;
        EXPECT_EQ(r.out, "");
        server.Kill();
    }
}

} // namespace
