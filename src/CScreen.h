// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include "CColor.h"

#include <SDL.h>

// The window, its renderer, and a pixel buffer in main memory shown through
// one texture. Resources come and go only by Open, CreateBuffer and Close.
// Whether pixels is null decides how Clear, Update and Close work.
class CScreen {
public:
    int width = 0;
    int height = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    CColor* pixels = nullptr;

    void Open(const char* title, int width, int height);
    void CreateBuffer();
    void Clear(CColor color);
    void Update();
    void Close();

    // The per-pixel path: no checks, no SDL.
    [[nodiscard]] int Index(int x, int y) const { return x + y * width; }
    void SetPixel(int x, int y, CColor color) { pixels[Index(x, y)] = color; }
    [[nodiscard]] CColor GetPixel(int x, int y) const { return pixels[Index(x, y)]; }
};

extern CScreen screen;
