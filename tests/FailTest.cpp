// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "CSDL.h"

#include "Child.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Starts SDL video off-screen, where a renderer can be made.
SDL_Renderer* SoftwareRenderer()
{
    UseOffScreen();
    sdl.Init(SDL_INIT_VIDEO);
    SDL_Window* window = sdl.CreateWindow("fail test", 0, 0, 4, 4, 0);
    return sdl.CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
}

struct FailCase {
    const char* member;
    std::function<void()> call;
};

// Each checked member, made to fail for real, must print exactly one line
// naming itself and SDL's reason, and exit with status 1. Standard output is
// a pipe here, so the line only arrives if the exit flushes it.
TEST(FailTest, CheckedMembersReportAndExit)
{
    const FailCase cases[] = {
        {"CSDL::Init",
         [] {
             setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
             sdl.Init(SDL_INIT_VIDEO);
         }},
        {"CSDL::CreateWindow",
         [] {
             setenv("SDL_VIDEODRIVER", "dummy", 1);
             sdl.Init(SDL_INIT_VIDEO);
             sdl.CreateWindow("x", 0, 0, 4, 4, SDL_WINDOW_VULKAN);
         }},
        {"CSDL::CreateRenderer",
         [] {
             // A renderer past the last one SDL has. (The dummy driver's
             // lack of an accelerated renderer is no failure under SDL 3,
             // which gives its software one.)
             setenv("SDL_VIDEODRIVER", "dummy", 1);
             sdl.Init(SDL_INIT_VIDEO);
             SDL_Window* window = sdl.CreateWindow("x", 0, 0, 4, 4, 0);
             sdl.CreateRenderer(window, SDL_GetNumRenderDrivers(), 0);
         }},
        {"CSDL::CreateTexture",
         [] { sdl.CreateTexture(SoftwareRenderer(), SDL_PIXELFORMAT_ARGB8888, 0, 0, 0); }},
        {"CSDL::UpdateTexture",
         [] {
             SoftwareRenderer();
             Uint32 pixel = 0;
             sdl.UpdateTexture(nullptr, nullptr, &pixel, 4);
         }},
        {"CSDL::RenderCopy", [] { sdl.RenderCopy(SoftwareRenderer(), nullptr, nullptr, nullptr); }},
        {"CSDL::SetRenderDrawColor",
         [] {
             SoftwareRenderer();
             sdl.SetRenderDrawColor(nullptr, 1, 2, 3, 4);
         }},
        {"CSDL::RenderClear",
         [] {
             SoftwareRenderer();
             sdl.RenderClear(nullptr);
         }},
    };
    for (const FailCase& c : cases) {
        ChildResult r = RunInChild([&] {
            c.call();
            std::printf("returned\n");
        });
        EXPECT_TRUE(ReportedFailure(r, c.member)) << c.member;
    }
}

// The same calls, made to succeed, return to the caller.
TEST(FailTest, CheckedMembersReturnOnSuccess)
{
    ChildResult r = RunInChild([] {
        SDL_Renderer* renderer = SoftwareRenderer();
        SDL_Texture* texture = sdl.CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, 0, 4, 4);
        Uint32 pixels[16] = {};
        sdl.UpdateTexture(texture, nullptr, pixels, 16);
        sdl.SetRenderDrawColor(renderer, 1, 2, 3, 4);
        sdl.RenderClear(renderer);
        sdl.RenderCopy(renderer, texture, nullptr, nullptr);
        sdl.RenderPresent(renderer);
        std::printf("ok\n");
    });
    EXPECT_EQ(r.out, "ok\n");
    EXPECT_TRUE(ExitedWith(r, 0)) << "status " << r.status;
}

// The unchecked members pass SDL's complaints by.
TEST(FailTest, UncheckedMembersIgnoreErrors)
{
    ChildResult r = RunInChild([] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        sdl.Init(SDL_INIT_VIDEO);
        sdl.DestroyTexture(nullptr);
        sdl.DestroyRenderer(nullptr);
        sdl.DestroyWindow(nullptr);
        sdl.RenderPresent(nullptr);
        SDL_Event event;
        while (sdl.PollEvent(&event) != 0) {}
        if (sdl.PollEvent(&event) != 0)
            std::printf("an event was left\n");
        sdl.Delay(1);
        sdl.Quit();
        std::printf("ok\n");
    });
    EXPECT_EQ(r.out, "ok\n");
    EXPECT_TRUE(ExitedWith(r, 0)) << "status " << r.status;
}

} // namespace
