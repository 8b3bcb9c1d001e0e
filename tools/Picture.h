// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Newton.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The picture's pixels, and where row y begins among them, counted in the
// types that size and index a buffer.
constexpr std::size_t picturePixels = std::size_t(pictureWidth) * pictureHeight;
constexpr std::ptrdiff_t RowStart(int y)
{
    return std::ptrdiff_t(y) * pictureWidth;
}

// The finished picture, row 0 first, computed with the program's own
// per-pixel code. Computed once per test process.
const std::vector<CColor>& Picture();

// The same as an X server with 24-bit colour holds it: 0xRRGGBB words.
std::vector<uint32_t> PictureRgb();
