// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "CScreen.h"

#include "CSDL.h"

#include <cstring>

CScreen screen;

void CScreen::Open(const char* title, int width, int height)
{
    sdl.Init(SDL_INIT_VIDEO);
    this->width = width;
    this->height = height;
    window = sdl.CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                              height, SDL_WINDOW_SHOWN);
    sdl.WatchDisplay(window);
    // No vsync: one present per row must not wait for the display.
    renderer = sdl.CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
}

void CScreen::CreateBuffer()
{
    // BGRA32 names the buffer's byte order, b, g, r, a, on every machine;
    // on little-endian ones it is ARGB8888 itself.
    texture = sdl.CreateTexture(renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC, width,
                                height);
    pixels = new CColor[static_cast<std::size_t>(width) * height];
    // All bytes zero, alpha too: a new buffer is transparent black until cleared.
    std::memset(static_cast<void*>(pixels), 0, sizeof(CColor) * width * height);
}

void CScreen::Clear(CColor color)
{
    if (pixels != nullptr) {
        for (int i = 0; i < width * height; i++)
            pixels[i] = color;
    } else {
        sdl.SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        sdl.RenderClear(renderer);
    }
}

void CScreen::Update()
{
    if (pixels != nullptr) {
        sdl.UpdateTexture(texture, nullptr, pixels, width * static_cast<int>(sizeof(CColor)));
        sdl.RenderCopy(renderer, texture, nullptr, nullptr);
    }
    sdl.RenderPresent(renderer);
}

void CScreen::Close()
{
    if (pixels != nullptr) {
        delete[] pixels;
        sdl.DestroyTexture(texture);
    }
    sdl.DestroyRenderer(renderer);
    sdl.DestroyWindow(window);
    sdl.Quit();
}
