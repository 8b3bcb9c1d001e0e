// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// The real program on a real Wayland desktop: Debian's weston, shown as a
// window on the test's X server (its headless back end offers no input
// seat, without which SDL cannot start), with libdecor's title bar on the
// program's window, and a pointer that clicks its close button.
#include "Child.h"
#include "DisplayLoss.h"
#include "Picture.h"
#include "XDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// weston's output, unscaled: room for the window and its title bar below
// the panel.
const int outputWidth = 1600, outputHeight = 1000;
// Where libdecor's close button lies, from the top right corner of the
// window's content, by the plugin that draws its title bar, known by the
// library the program loads: the cairo plugin's 24-pixel-high bar, or the
// GTK plugin's header bar (what libdecor recommends from Debian 13 on).
struct TitleBar {
    const char* plugin;
    int closeFromRight, closeAbove;
};
const TitleBar titleBars[] = {{"libdecor-cairo.so", 16, 12}, {"libdecor-gtk.so", 19, 19}};

// The title bar of the program with this process id, by the plugin it
// loaded; null when it loaded none.
const TitleBar* LoadedTitleBar(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    const std::string maps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const TitleBar& bar : titleBars)
        if (maps.find(bar.plugin) != std::string::npos)
            return &bar;
    return nullptr;
}
// How far down weston's output a spot on its panel lies, where no window
// goes.
const int panelY = 8;

// A process's state (its letter: R running, S asleep, ...) and the
// processor time it has used, in clock ticks, from /proc.
struct ProcessUse {
    char state = '?';
    long long ticks = -1;
    bool operator!=(const ProcessUse& o) const { return state != o.state || ticks != o.ticks; }
};
ProcessUse Use(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ProcessUse use;
    const size_t name = stat.rfind(')');
    if (name == std::string::npos)
        return use;
    // After the name: the state (field 3), then on to utime and stime
    // (fields 14 and 15).
    std::istringstream fields(stat.substr(name + 2));
    std::string field;
    for (int i = 3; i <= 15 && fields >> field; i++) {
        if (i == 3)
            use.state = field[0];
        else if (i == 14)
            use.ticks = std::stoll(field);
        else if (i == 15)
            use.ticks += std::stoll(field);
    }
    return use;
}

// SDL 3 with libdecor's GTK plugin (Debian testing's sdl2-compat) now and
// then never finishes making the window on a busy machine: the program
// waits in SDL_CreateWindow for ever, for an event that weston, idle, never
// sends. Without the plugin it did not happen in 30 starts on a loaded
// machine; with it, in about one start in three. A slow start is told
// from it by the processes: after this long asleep, both of them, without
// using any processor time, the window will not come (every start taken
// for hung so was still without it 40 s later). A new start hangs as often
// as the first, so a test gives the program hungStarts.
constexpr std::chrono::seconds hungAfter {3};
const int hungStarts = 5;

// Whether the picture lies anywhere in the capture of a screen width
// pixels wide, and where its top left corner is.
bool FindPicture(const std::vector<uint32_t>& screen, int width,
                 const std::vector<uint32_t>& picture, int& left, int& top)
{
    const int height = int(screen.size()) / width;
    for (top = 0; top + pictureHeight <= height; top++) {
        for (left = 0; left + pictureWidth <= width; left++) {
            bool same = true;
            for (int y = 0; y < pictureHeight && same; y++)
                same = std::equal(picture.begin() + RowStart(y), picture.begin() + RowStart(y + 1),
                                  screen.begin() + std::ptrdiff_t(top + y) * width + left);
            if (same)
                return true;
        }
    }
    return false;
}

class WaylandTest : public ::testing::Test {
protected:
    XDisplay x;
    Child weston, program;
    std::string runtimeDir;
    Window output = 0;
    // weston's output scale, and its window's size on the X server: each
    // of its output's pixels is scale × scale of the screen's.
    int scale = 1, screenWidth = outputWidth, screenHeight = outputHeight;

    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server for weston's window; the test command starts one";
        ASSERT_NE(x.display, nullptr) << "cannot reach the X server " << std::getenv("DISPLAY");
        StartWeston();
    }

    void StartWeston()
    {
        char dir[] = "/tmp/newton-wayland-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        runtimeDir = dir;
        // The test command names another release's weston in NEWTON_WESTON.
        const char* named = std::getenv("NEWTON_WESTON");
        weston = Child::Start(
            {named != nullptr ? named : WESTON, "--backend=x11-backend.so", "--use-pixman",
             "--no-config", "--idle-time=0", "--width=" + std::to_string(screenWidth / scale),
             "--height=" + std::to_string(screenHeight / scale), "--scale=" + std::to_string(scale),
             "--socket=wayland-test", "--log=" + runtimeDir + "/weston.log"},
            {{"XDG_RUNTIME_DIR", runtimeDir}, {"WAYLAND_DISPLAY", ""}});
        ASSERT_TRUE(WaitWhileRunning(
            weston,
            [&] {
                return std::filesystem::exists(runtimeDir + "/wayland-test") &&
                    (output = x.Find("Weston Compositor - screen0")) != 0;
            },
            "weston's socket and window"))
            << "weston";
        // Its desktop comes a little later, from a client of its own; a
        // window made before it may never be configured, and SDL 3 with
        // libdecor then waits in SDL_CreateWindow for ever.
        ASSERT_TRUE(WaitWhileRunning(
            weston,
            [&] {
                const std::vector<uint32_t> shown = x.Capture(output);
                return std::any_of(shown.begin(), shown.end(),
                                   [](uint32_t pixel) { return (pixel & 0xffffffU) != 0; });
            },
            "weston's desktop drawn"))
            << "weston";
        // weston draws its pointer into its output; on the panel it hides
        // no part of the picture.
        ASSERT_NO_FATAL_FAILURE(Point(screenWidth / 2, panelY));
    }

    void TearDown() override
    {
        program.Kill();
        StopWeston();
    }

    void StopWeston()
    {
        weston.Kill();
        if (!runtimeDir.empty())
            std::filesystem::remove_all(runtimeDir);
        runtimeDir.clear();
    }

    // What a user does with the mouse, by xdotool on the X server: points
    // at a spot in weston's output, then does what follows (a click).
    // weston follows the X pointer by its moves from where it last saw it,
    // and can lose track of it; a pointer that enters weston's window tells
    // it exactly where it is. So the pointer first leaves the window for the
    // far corner of the larger X screen, then enters it at the spot.
    void Point(int spotX, int spotY, const std::vector<std::string>& then = {})
    {
        int rootWidth = 0, rootHeight = 0;
        x.Size(x.Root(), rootWidth, rootHeight);
        ASSERT_TRUE(rootWidth > screenWidth && rootHeight > screenHeight)
            << "the X screen has no room outside weston's window";
        std::vector<std::string> argv = {XDOTOOL,
                                         "mousemove",
                                         std::to_string(rootWidth - 1),
                                         std::to_string(rootHeight - 1),
                                         "mousemove",
                                         "--window",
                                         std::to_string(output),
                                         std::to_string(spotX),
                                         std::to_string(spotY)};
        argv.insert(argv.end(), then.begin(), then.end());
        Child tool = Child::Start(argv, {});
        ChildResult r;
        ASSERT_TRUE(tool.WaitFor(r));
        ASSERT_TRUE(ExitedWith(r, 0)) << "xdotool failed: " << r.out;
    }

    // The program's environment on weston, with its renderer as SDL picks it.
    ChildEnv OnWeston()
    {
        return {{"SDL_VIDEODRIVER", "wayland"},
                {"SDL_RENDER_DRIVER", ""},
                {"WAYLAND_DISPLAY", "wayland-test"},
                {"XDG_RUNTIME_DIR", runtimeDir},
                {"DISPLAY", ""}};
    }

    // The program on weston with its SDL calls recorded in trace, until
    // done() says yes. Started again, up to hungStarts starts, if SDL never
    // finished making its window (hungAfter), which is said on standard
    // output.
    void StartTracedUntil(const std::string& trace, const std::function<bool()>& done,
                          const std::string& what, int pollMs = 10)
    {
        for (int start = 1; start <= hungStarts; start++) {
            std::remove(trace.c_str());
            ChildEnv env = OnWeston();
            env.emplace_back("LD_PRELOAD", sdlTracePath);
            env.emplace_back("NEWTON_TRACE", trace);
            program = StartProgram(env);
            bool hung = false;
            ProcessUse was[2];
            auto quiet = std::chrono::steady_clock::now();
            ASSERT_TRUE(WaitWhileRunning(
                program,
                [&] {
                    if (done())
                        return true;
                    const ProcessUse now[2] = {Use(program.pid), Use(weston.pid)};
                    if (now[0].state != 'S' || now[1].state != 'S' || now[0] != was[0] ||
                        now[1] != was[1] || !InCreateWindow(trace)) {
                        was[0] = now[0];
                        was[1] = now[1];
                        quiet = std::chrono::steady_clock::now();
                    }
                    return hung = std::chrono::steady_clock::now() - quiet > hungAfter;
                },
                what, pollMs))
                << "the program";
            if (!hung)
                return;
            program.Kill();
            std::printf("SDL never finished making the window (SDL 3 with libdecor's GTK plugin "
                        "does so on a busy machine)%s\n",
                        start < hungStarts ? ": the program is started again" : "");
        }
        FAIL() << "SDL never finished making the window, in " << hungStarts << " starts";
    }

    // Whether the program's last call in trace is SDL_CreateWindow, which
    // has not returned.
    static bool InCreateWindow(const std::string& trace)
    {
        std::ifstream in(trace);
        std::string line, last;
        while (std::getline(in, line))
            last = line;
        return last.rfind("CreateWindow ", 0) == 0;
    }

    // The program on weston with its SDL calls recorded in trace, once it
    // has made count calls recorded as line.
    void StartTracedUntil(const std::string& trace, const std::string& line, int count)
    {
        StartTracedUntil(
            trace, [&] { return CountLines(trace, line) >= count; },
            std::to_string(count) + " of \"" + line + "\" in the trace");
    }

    // The program, on weston, waits until
    // the exact picture is on the screen, one of its pixels to each of the
    // screen's, and says where its top left corner is.
    void StartProgramOnWeston(int& left, int& top)
    {
        const std::string trace = testing::TempDir() + "newton-wayland-shown-" +
            std::to_string(getpid());
        const std::vector<uint32_t> want = PictureRgb();
        StartTracedUntil(
            trace, [&] { return FindPicture(x.Capture(output), screenWidth, want, left, top); },
            "exact finished picture in weston's output", 100);
        std::remove(trace.c_str());
    }
};

// weston with its output scaled to 200 %, as on a 4K screen. sdl2-compat,
// which runs SDL 2 programs on SDL 3, has SDL 3 scale the window to the
// display there: the window is 1280 × 720 of the screen's own pixels at
// any scale, as the manifest makes it on Windows. Real SDL 2 has no such
// setting, and the compositor enlarges its window. The test command names
// NEWTON_SCALES_TO_DISPLAY where SDL 3 runs the program.
class ScaledWaylandTest : public WaylandTest {
protected:
    void SetUp() override
    {
        if (std::getenv("NEWTON_SCALES_TO_DISPLAY") == nullptr)
            GTEST_SKIP() << "only SDL 3 through sdl2-compat scales the window to the display; the "
                            "test command names NEWTON_SCALES_TO_DISPLAY where it runs the program";
        scale = 2;
        screenWidth = 1800;
        screenHeight = 1000;
        WaylandTest::SetUp();
    }
};

TEST_F(WaylandTest, ShowsTheExactPictureAndClosesWithStatusZero)
{
    int left = 0, top = 0;
    ASSERT_NO_FATAL_FAILURE(StartProgramOnWeston(left, top));

    const TitleBar* bar = LoadedTitleBar(program.pid);
    ASSERT_NE(bar, nullptr)
        << "the program loaded no libdecor plugin: no title bar to close it with";

    // On a busy machine a click can come before weston has caught up with
    // the pointer's entry, or before libdecor's title bar is up, and goes
    // nowhere; a user clicks again, and so does the test, three times at
    // most.
    ChildResult r;
    bool ended = false;
    for (int click = 0; click < 3 && !ended; click++) {
        // As a hand does, the pointer moves over the button before it
        // clicks: the GTK plugin takes no click on a button that the
        // pointer entered the window at.
        ASSERT_NO_FATAL_FAILURE(Point(left + pictureWidth - bar->closeFromRight - 1,
                                      top - bar->closeAbove - 1,
                                      {"mousemove_relative", "1", "1", "click", "1"}));
        ended = program.WaitFor(r, promptMs);
    }
    ASSERT_TRUE(ended) << "the program did not end after three clicks on its close button";
    EXPECT_TRUE(ExitedWith(r, 0)) << "status " << r.status;
    EXPECT_EQ(r.out, "");
}

// weston gone, as when it crashes, restarts or the session ends: SDL 2
// sends the program the same quit as for a close request, but it fails and
// names the display, whether it was drawing or waiting.
TEST_F(WaylandTest, LostCompositorIsAFailure)
{
    const std::string trace = testing::TempDir() + "newton-lost-wayland-" +
        std::to_string(getpid());
    for (const DisplayLoss& c : displayLosses) {
        SCOPED_TRACE(c.when);
        if (weston.pid < 0) {
            ASSERT_NO_FATAL_FAILURE(StartWeston());
        }
        ASSERT_NO_FATAL_FAILURE(StartTracedUntil(trace, c.line, c.count));
        const TitleBar* bar = LoadedTitleBar(program.pid);
        kill(weston.pid, c.signal);
        ChildResult r;
        ASSERT_TRUE(program.WaitFor(r, promptMs)) << "the program did not end";
        // GTK, which draws libdecor's title bar with a connection of its
        // own, ends the process itself (status 1, its words on standard
        // error) when it takes its events first: when the compositor goes
        // while SDL is taking events.
        if (bar == &titleBars[1] && r.out.empty()) {
            EXPECT_TRUE(ExitedWith(r, 1)) << "status " << r.status;
        } else {
            EXPECT_TRUE(ReportedFailure(r, "CSDL::CheckDisplay"));
            EXPECT_NE(r.out.find("Wayland display wayland-test:"), std::string::npos) << r.out;
        }
        if (std::string(c.line) == present) {
            EXPECT_LT(CountLines(trace, present), pictureHeight) << "it was drawing no more";
        }
        StopWeston();
    }
    std::remove(trace.c_str());
}

// A signal is a request to end, not a loss, on Wayland too.
TEST_F(WaylandTest, SignalsStillEndItWithStatusZero)
{
    const std::string trace = testing::TempDir() + "newton-wayland-signal-" +
        std::to_string(getpid());
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        ASSERT_NO_FATAL_FAILURE(StartTracedUntil(trace, present, 1));
        kill(program.pid, signal);
        ChildResult r;
        ASSERT_TRUE(program.WaitFor(r)) << "the program did not end";
        EXPECT_TRUE(ExitedWith(r, 0)) << "status " << r.status << ": " << r.out;
        EXPECT_EQ(r.out, "");
    }
    std::remove(trace.c_str());
}

TEST_F(ScaledWaylandTest, ShowsTheExactPictureInTheScreensOwnPixels)
{
    int left = 0, top = 0;
    ASSERT_NO_FATAL_FAILURE(StartProgramOnWeston(left, top));
}

} // namespace
