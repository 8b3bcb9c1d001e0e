// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include <SDL.h>

struct SDL_SysWMinfo;

// The one door to SDL. Each member wraps the SDL function of its name with
// the same parameters. Members whose call can fail test the result and end
// the process through Fail, so no SDL error ever reaches a caller.
class CSDL {
public:
    [[noreturn]] void Fail(const char* where);

    void Init(Uint32 flags);
    void Quit();
    SDL_Window* CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags);
    void DestroyWindow(SDL_Window* window);
    SDL_Renderer* CreateRenderer(SDL_Window* window, int index, Uint32 flags);
    void DestroyRenderer(SDL_Renderer* renderer);
    void SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
    void RenderClear(SDL_Renderer* renderer);
    void RenderPresent(SDL_Renderer* renderer);
    SDL_Texture* CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h);
    void UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
    void DestroyTexture(SDL_Texture* texture);
    void RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                    const SDL_Rect* dstrect);
    int PollEvent(SDL_Event* event);
    void Delay(Uint32 ms);
    const char* GetCurrentVideoDriver();
    const char* GetHint(const char* name);
    // SDL's error text, for the report of a failure that SDL itself does
    // not see.
    void SetError(const char* text);
#ifdef __linux__
    void GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);
#endif

    // A display that goes away is a failure too. Once the window exists, a
    // lost X server or a connection killed from outside ends the process
    // through Fail; a window on Wayland has its connection kept for
    // CheckDisplay.
    void WatchDisplay(SDL_Window* window);
    // Whether the window's Wayland compositor has gone, which a quit from
    // SDL may also mean; then this ends the process through Fail.
    void CheckDisplay();
};

extern CSDL sdl;
