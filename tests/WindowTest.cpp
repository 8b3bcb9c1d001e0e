// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "Child.h"
#include "Picture.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

// How many rows of the capture are finished: those above are exactly the
// picture's, those below all black. -1 (with why) when it is neither.
int FinishedRows(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want,
                 std::string& why)
{
    if (got.size() != want.size()) {
        why = "no capture of the whole window";
        return -1;
    }
    int rows = 0;
    while (rows < pictureHeight &&
           std::equal(got.begin() + RowStart(rows), got.begin() + RowStart(rows + 1),
                      want.begin() + RowStart(rows)))
        rows++;
    for (size_t i = size_t(rows) * pictureWidth; i < got.size(); i++) {
        if (got[i] != 0) {
            const auto x = static_cast<int>(i % pictureWidth);
            const auto y = static_cast<int>(i / pictureWidth);
            char text[160];
            std::snprintf(text, sizeof text,
                          "%d rows finished, but pixel (%d, %d) is %06x where the picture has %06x",
                          rows, x, y, got[i], want[i]);
            why = text;
            return -1;
        }
    }
    return rows;
}

class WindowTest : public ::testing::Test {
protected:
    XDisplay x;
    Child program;
    Window window = 0;

    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server; the test command starts one";
        ASSERT_NE(x.display, nullptr) << "cannot reach the X server " << std::getenv("DISPLAY");
    }

    void TearDown() override { program.Kill(); }

    // Starts the real program on the X server, as a user would, and waits
    // for its window.
    void Start(ChildEnv env = {})
    {
        env.emplace_back("SDL_VIDEODRIVER", "x11");
        env.emplace_back("SDL_RENDER_DRIVER", "");
        program = StartProgram(env);
        WaitForWindow();
    }

    // Waits for the window the program draws into, until its first row
    // shows. SDL may first show a window and then replace it, under the
    // same title, with one its renderer can draw into; only that one ever
    // shows a row.
    void WaitForWindow()
    {
        std::string why;
        ASSERT_TRUE(WaitWhileRunning(
            program,
            [&] {
                std::vector<uint32_t> got;
                return (window = x.Find(windowTitle)) != 0 && !(got = x.Capture(window)).empty() &&
                    FinishedRows(got, Want(), why) != 0;
            },
            std::string("window titled \"") + windowTitle + "\" showing its first row"))
            << "the program";
    }

    // Captures the window until it shows the finished picture, at most ms
    // long; the last capture comes back.
    std::vector<uint32_t> WaitForPicture(long long ms = waitTimeoutMs)
    {
        std::vector<uint32_t> got;
        WaitUntil([&] { return (got = x.Capture(window)) == Want(); }, ms);
        return got;
    }

    // The finished picture as the X server holds it.
    static const std::vector<uint32_t>& Want()
    {
        static const std::vector<uint32_t> want = PictureRgb();
        return want;
    }

    // Closes the window as its close button would; the program must end with
    // status 0 and print nothing.
    void CloseExpectingCleanExit()
    {
        x.RequestClose(window);
        ExpectCleanExit();
    }

    void ExpectCleanExit()
    {
        ChildResult r;
        WaitForExit(r);
        EXPECT_TRUE(ExitedWith(r, 0)) << "status " << r.status;
        EXPECT_EQ(r.out, "");
    }

    // The window is the picture's own size and shows the exact picture; a
    // close request then ends the program cleanly.
    void ExpectExactPictureThenClose()
    {
        int width, height;
        x.Size(window, width, height);
        ASSERT_EQ(width, pictureWidth);
        ASSERT_EQ(height, pictureHeight);

        std::string why;
        ASSERT_EQ(FinishedRows(WaitForPicture(), Want(), why), pictureHeight) << why;

        CloseExpectingCleanExit();
    }

    // Waits for the program to end; how long it took comes back in ms.
    long long WaitForExit(ChildResult& r)
    {
        auto start = Clock::now();
        if (!program.WaitFor(r))
            ADD_FAILURE() << "the program did not end";
        return MsSince(start);
    }
};

TEST_F(WindowTest, ShowsThePictureRowByRowAndClosesWhenIdle)
{
    // The recorder stops the program half way through the picture and at
    // its first idle wait, for the window to be looked at then; it changes
    // nothing else.
    const std::string trace = testing::TempDir() + "newton-window-trace-" +
        std::to_string(getpid());
    const int half = pictureHeight / 2;
    Start({{"LD_PRELOAD", sdlTracePath},
           {"NEWTON_TRACE", trace},
           {"NEWTON_TRACE_STOP", "present:" + std::to_string(half) + " delay:1"}});
    int width, height;
    x.Size(window, width, height);
    ASSERT_EQ(width, pictureWidth);
    ASSERT_EQ(height, pictureHeight);

    // Half drawn: finished rows over black, no more rows than were
    // presented (the X server may not have taken the last ones yet).
    ASSERT_TRUE(program.WaitUntilStopped()) << "the program did not stop half way";
    std::string why;
    int rows = FinishedRows(x.Capture(window), Want(), why);
    ASSERT_GE(rows, 0) << why;
    EXPECT_TRUE(rows > 0 && rows <= half) << rows << " rows shown after " << half << " presents";
    program.Continue();

    // Idle: the whole picture, pixel for pixel.
    ASSERT_TRUE(program.WaitUntilStopped()) << "the program never waited idle";
    ASSERT_EQ(FinishedRows(WaitForPicture(), Want(), why), pictureHeight) << why;

    // The close request is with the X server before the program goes on:
    // the idle program, which looks at its events every 16 ms, takes it in
    // the few turns that its events and their way to it take, and ends.
    x.RequestClose(window);
    program.Continue();
    ExpectCleanExit();
    const int turns = CountLines(trace, "Delay 16");
    // The first turn is the one it stopped at.
    EXPECT_LE(turns - 1, 4) << "the close request took " << turns - 1 << " turns of the idle loop";
    std::remove(trace.c_str());
}

TEST_F(WindowTest, LostPictureIsShownAgain)
{
    Start();
    ASSERT_TRUE(WaitForPicture() == Want()) << "the picture was never finished";

    // The two ways a finished window loses what it shows: another window
    // passes over it, or it is minimised and restored.
    Window cover = 0;
    const struct {
        const char* way;
        std::function<void()> lose, restore;
    } ways[] = {
        {"covered and uncovered", [&] { cover = x.Cover(window); }, [&] { x.Uncover(cover); }},
        {"unmapped and mapped", [&] { x.Unmap(window); }, [&] { x.Map(window); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        w.lose();
        ASSERT_TRUE(WaitUntil([&] { return x.Capture(window) != Want(); }))
            << "the picture was never lost";
        w.restore();
        std::string why;
        ASSERT_EQ(FinishedRows(WaitForPicture(promptMs), Want(), why), pictureHeight) << why;
    }
    CloseExpectingCleanExit();
}

int Presents(const std::string& trace)
{
    return CountLines(trace, "RenderPresent renderer");
}

TEST_F(WindowTest, CloseWhileDrawingStopsAtOnce)
{
    // The recorder counts the rows shown, and stops the program at a row
    // while the close request reaches the X server; it changes nothing
    // else.
    std::string trace = testing::TempDir() + "newton-window-trace-" + std::to_string(getpid());
    Start({{"LD_PRELOAD", sdlTracePath},
           {"NEWTON_TRACE", trace},
           {"NEWTON_TRACE_STOP", "present:100"}});
    ASSERT_TRUE(program.WaitUntilStopped()) << "the program did not stop while drawing";
    std::string why;
    int rows = FinishedRows(x.Capture(window), Want(), why);
    ASSERT_GE(rows, 0) << why;
    ASSERT_GT(rows, 0) << "nothing drawn";

    int shownAtClose = Presents(trace);
    x.RequestClose(window);
    program.Continue();
    ExpectCleanExit();

    // The close event and the quit request behind it are taken one per row:
    // a few more rows at most, never the rest of the picture, and no idling.
    int shown = Presents(trace);
    EXPECT_LE(shown - shownAtClose, 20)
        << shownAtClose << " rows shown at the close, " << shown << " in all";
    EXPECT_LT(shown, pictureHeight);
    std::ifstream in(trace);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("Delay"), std::string::npos);
    const std::string end =
        "DestroyTexture texture\nDestroyRenderer renderer\nDestroyWindow window\nQuit\n";
    EXPECT_EQ(all.substr(all.size() - std::min(all.size(), end.size())), end);
    std::remove(trace.c_str());
}

TEST_F(WindowTest, InterruptEndsTheProgram)
{
    Start();
    ASSERT_TRUE(CatchesSignal(program.pid, SIGINT));
    kill(program.pid, SIGINT);
    ChildResult r;
    WaitForExit(r);
    EXPECT_TRUE(ExitedWith(r, 0)) << "status " << r.status;
    EXPECT_EQ(r.out, "");
}

// Video that cannot start, or no display that answers: the one error line
// and status 1, whichever way. SDL would fall back to drawing off-screen
// where no display answers; the program does not run unseen.
TEST(NoVideoTest, ReportsThatVideoCannotStart)
{
    const struct {
        const char* way;
        ChildEnv env;
    } ways[] = {
        {"x11 named, no X server there", {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":32765"}}},
        {"an unknown driver named", {{"SDL_VIDEODRIVER", "no-such-driver"}}},
        {"no display at all", {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}},
        {"no X server where DISPLAY says",
         {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ":32765"}, {"WAYLAND_DISPLAY", ""}}},
        {"no compositor where WAYLAND_DISPLAY says",
         {{"SDL_VIDEODRIVER", ""},
          {"DISPLAY", ""},
          {"WAYLAND_DISPLAY", "wayland-none"},
          {"XDG_RUNTIME_DIR", testing::TempDir()}}},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        Child program = StartProgram(w.env);
        ChildResult r;
        if (!program.WaitFor(r)) {
            program.Kill();
            FAIL() << "it ran on";
        }
        EXPECT_TRUE(ReportedFailure(r, "CSDL::Init"));
    }
}

// Off-screen on purpose, with no display: it runs, and a request to end
// ends it cleanly.
TEST(NoVideoTest, OffScreenDriverNamedRunsWithoutADisplay)
{
    const std::string trace = testing::TempDir() + "newton-offscreen-" + std::to_string(getpid());
    std::remove(trace.c_str());
    // The window's pixels in SDL's own memory, not through Mesa's OpenGL,
    // whose leaks would fail a sanitized build's run.
    Child program = StartProgram({{"SDL_VIDEODRIVER", "offscreen"},
                                  {"SDL_RENDER_DRIVER", "software"},
                                  {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
                                  {"DISPLAY", ""},
                                  {"WAYLAND_DISPLAY", ""},
                                  {"LD_PRELOAD", sdlTracePath},
                                  {"NEWTON_TRACE", trace}});
    const testing::AssertionResult shown = WaitWhileRunning(
        program, [&] { return CountLines(trace, "RenderPresent renderer") > 0; }, "a row shown");
    if (!shown) {
        program.Kill();
        FAIL() << "the program: " << shown.message();
    }
    kill(program.pid, SIGTERM);
    ChildResult r;
    ASSERT_TRUE(program.WaitFor(r));
    std::remove(trace.c_str());
    EXPECT_TRUE(ExitedWith(r, 0)) << "status " << r.status << ": " << r.out;
    EXPECT_EQ(r.out, "");
}

// The Windows program under Wine, on the same X server, when the test
// command names it in NEWTON_WINDOWS_PROGRAM; WINE is Wine's loader, and
// the Wine prefix and server are the test command's.
class WineTest : public WindowTest {
protected:
    std::string exe;

    void SetUp() override
    {
        const char* named = std::getenv("NEWTON_WINDOWS_PROGRAM");
        if (named == nullptr)
            GTEST_SKIP() << "no Windows program named; scripts/test-windows.sh names one";
        exe = named;
        WindowTest::SetUp();
    }
};

TEST_F(WineTest, ShowsTheFinishedPictureAndClosesOnRequest)
{
    // Wine's own video driver: nothing of SDL's for Linux may leak in.
    program = Child::Start({WINE, exe}, {{"SDL_VIDEODRIVER", ""}, {"SDL_RENDER_DRIVER", ""}});
    ASSERT_NO_FATAL_FAILURE(WaitForWindow());
    ExpectExactPictureThenClose();
}

TEST_F(WineTest, FailedStartReportsAndExits)
{
    program = Child::Start({WINE, exe}, {{"SDL_VIDEODRIVER", "bogus"}});
    ChildResult r;
    ASSERT_TRUE(program.WaitFor(r));
    // Windows ends the line with \r\n.
    EXPECT_TRUE(ReportedFailure(r, "CSDL::Init"));
    EXPECT_NE(r.out.find("bogus"), std::string::npos) << r.out;
}

// The Windows program on a display scaled to 150 % (144 DPI), under a Wine
// that, as Windows does, stretches the window of a program that does not
// say it draws at the display's DPI: NEWTON_SCALED_WINE starts it, in the
// prefix NEWTON_SCALED_WINEPREFIX (scripts/test-windows.sh names both).
class ScaledWineTest : public WindowTest {
protected:
    std::string wine, prefix, exe, unaware;

    void SetUp() override
    {
        const struct {
            const char* name;
            std::string& value;
        } named[] = {{"NEWTON_SCALED_WINE", wine},
                     {"NEWTON_SCALED_WINEPREFIX", prefix},
                     {"NEWTON_WINDOWS_PROGRAM", exe},
                     {"NEWTON_WINDOWS_UNAWARE_PROGRAM", unaware}};
        for (const auto& n : named) {
            const char* value = std::getenv(n.name);
            if (value == nullptr)
                GTEST_SKIP() << "no " << n.name << "; scripts/test-windows.sh names it";
            n.value = value;
        }
        WindowTest::SetUp();
    }

    void StartScaled(const std::string& path)
    {
        // SDL's software renderer: the picture, not Wine's Direct3D, is
        // what is looked at here (WineTest watches that).
        program = Child::Start(
            {wine, path},
            {{"WINEPREFIX", prefix}, {"SDL_VIDEODRIVER", ""}, {"SDL_RENDER_DRIVER", "software"}});
        WaitForWindow();
    }
};

TEST_F(ScaledWineTest, ShowsTheExactPictureInItsOwnPixels)
{
    ASSERT_NO_FATAL_FAILURE(StartScaled(exe));
    ExpectExactPictureThenClose();
}

// The same program without its manifest is stretched by half again: the
// display is scaled indeed, and the test above tells the two apart.
TEST_F(ScaledWineTest, WithoutItsManifestItIsStretched)
{
    ASSERT_NO_FATAL_FAILURE(StartScaled(unaware));
    int width, height;
    x.Size(window, width, height);
    EXPECT_EQ(width, pictureWidth * 3 / 2);
    EXPECT_GE(height, pictureHeight * 3 / 2);

    CloseExpectingCleanExit();
}

} // namespace
