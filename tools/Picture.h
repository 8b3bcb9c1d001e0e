// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Newton.h"

#include <cstdint>
#include <vector>

// The finished picture, row 0 first, computed with the program's own
// per-pixel code. Computed once per test process.
const std::vector<CColor>& Picture();

// The same as an X server with 24-bit colour holds it: 0xRRGGBB words.
std::vector<uint32_t> PictureRgb();
