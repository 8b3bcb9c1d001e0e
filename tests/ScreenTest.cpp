// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "CInput.h"
#include "CScreen.h"
#include "OffScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A real SDL screen on the off-screen dummy driver, whose only renderer is
// the software one. The size is small and not square, so a swapped width
// and height or a wrong pitch shows.
class ScreenTest : public ::testing::Test {
protected:
    static const int w = 7;
    static const int h = 5;
    CScreen s;

    void SetUp() override
    {
        UseOffScreen();
        s.Open("screen test", w, h);
    }

    void TearDown() override
    {
        if (SDL_WasInit(SDL_INIT_VIDEO))
            s.Close();
    }

    // The render target as ARGB8888 words, row by row.
    std::vector<Uint32> Target()
    {
        std::vector<Uint32> out(std::size_t(w) * h);
        EXPECT_EQ(
            SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4),
            0)
            << SDL_GetError();
        return out;
    }
};

TEST_F(ScreenTest, NewBufferIsAllZeroBytes)
{
    EXPECT_EQ(s.pixels, nullptr);
    s.CreateBuffer();
    ASSERT_NE(s.pixels, nullptr);
    ASSERT_NE(s.texture, nullptr);
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.pixels);
    for (int i = 0; i < w * h * 4; i++)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST_F(ScreenTest, ClearWithoutBufferClearsTheTarget)
{
    s.Clear(CColor(10, 20, 30, 40));
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(s.renderer, &r, &g, &b, &a);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    EXPECT_EQ(a, 40);
    for (Uint32 p : Target())
        ASSERT_EQ(p & 0xFFFFFF, 0x0A141EU);
}

TEST_F(ScreenTest, ClearWithBufferFillsOnlyTheBuffer)
{
    s.Clear(CColor(255, 0, 0));
    s.CreateBuffer();
    s.Clear(CColor(0, 255, 0, 7));
    for (int i = 0; i < w * h; i++) {
        ASSERT_EQ(s.pixels[i].g, 255);
        ASSERT_EQ(s.pixels[i].a, 7);
    }
    // No SDL call: the target and the draw colour are as before.
    for (Uint32 p : Target())
        ASSERT_EQ(p & 0xFFFFFF, 0xFF0000U);
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(s.renderer, &r, &g, &b, &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
}

TEST_F(ScreenTest, UpdateShowsTheWholeBuffer)
{
    s.CreateBuffer();
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            s.SetPixel(x, y, CColor(x * 30, y * 50, x + y, 255));
    EXPECT_EQ(s.Index(3, 2), 3 + 2 * w);
    EXPECT_EQ(s.pixels[3 + 2 * w].r, 90);
    EXPECT_EQ(s.GetPixel(3, 2).g, 100);

    // Read back in the buffer's own byte order, b, g, r, a: the texture's
    // format must say that order on this machine, big-endian or not.
    s.Update();
    std::vector<CColor> target(std::size_t(w) * h);
    ASSERT_EQ(
        SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_BGRA32, target.data(), w * 4), 0)
        << SDL_GetError();
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            CColor got = target[x + y * w], want = s.GetPixel(x, y);
            ASSERT_EQ(got.r, want.r) << x << "," << y;
            ASSERT_EQ(got.g, want.g) << x << "," << y;
            ASSERT_EQ(got.b, want.b) << x << "," << y;
        }
}

TEST_F(ScreenTest, UpdateWithoutBufferOnlyPresents)
{
    s.Clear(CColor(1, 2, 3));
    s.Update();
    for (Uint32 p : Target())
        ASSERT_EQ(p & 0xFFFFFF, 0x010203U);
}

TEST_F(ScreenTest, CloseWithoutBufferLeavesTheTextureAlone)
{
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a pointer whose any use would crash
    s.texture = reinterpret_cast<SDL_Texture*>(uintptr_t(16));
    s.Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0U);
}

TEST_F(ScreenTest, CloseReleasesEverythingAndQuits)
{
    s.CreateBuffer();
    SDL_Window* window = s.window;
    s.Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0U);
    EXPECT_EQ(SDL_GetWindowID(window), 0U);
}

// Input needs only the event queue, which video start-up provides.
class InputTest : public ScreenTest {
protected:
    CInput in;

    static void Push(Uint32 type)
    {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void SetUp() override
    {
        ScreenTest::SetUp();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
};

TEST_F(InputTest, EmptyQueueLeavesQuitAsItWas)
{
    EXPECT_FALSE(in.QuitRequested());
    in.Poll();
    EXPECT_FALSE(in.QuitRequested());
}

TEST_F(InputTest, OneEventPerPollAndQuitStaysSet)
{
    Push(SDL_USEREVENT);
    Push(SDL_KEYDOWN);
    Push(SDL_QUIT);
    in.Poll();
    EXPECT_FALSE(in.QuitRequested());
    in.Poll();
    EXPECT_FALSE(in.QuitRequested());
    in.Poll();
    EXPECT_TRUE(in.QuitRequested());

    // Later events, or none, do not reset it.
    Push(SDL_USEREVENT);
    in.Poll();
    in.Poll();
    EXPECT_TRUE(in.QuitRequested());
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST_F(InputTest, ExposureIsRememberedUntilTaken)
{
    auto pushWindowEvent = [](Uint8 what) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };
    pushWindowEvent(SDL_WINDOWEVENT_MOVED);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    Push(SDL_QUIT);
    in.Poll();
    EXPECT_FALSE(in.TakeExposure()) << "another window event";
    in.Poll();
    in.Poll();
    EXPECT_TRUE(in.QuitRequested());
    // One exposure or several: shown again once.
    EXPECT_TRUE(in.TakeExposure());
    EXPECT_FALSE(in.TakeExposure());
}

TEST_F(InputTest, DelaySleepsAtLeastThatLong)
{
    Uint32 start = SDL_GetTicks();
    in.Delay(30);
    EXPECT_GE(SDL_GetTicks() - start, 30U);
    EXPECT_FALSE(in.QuitRequested());
}

} // namespace
