// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include <SDL.h>

// One pixel, stored b, g, r, a: SDL_PIXELFORMAT_BGRA32, so a buffer uploads
// unconverted. As a little-endian 32-bit word that is 0xAARRGGBB,
// SDL_PIXELFORMAT_ARGB8888.
class CColor {
public:
    Uint8 b;
    Uint8 g;
    Uint8 r;
    Uint8 a;

    CColor(Uint8 r = 0, Uint8 g = 0, Uint8 b = 0, Uint8 a = 255);
};
