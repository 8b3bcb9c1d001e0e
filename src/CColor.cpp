// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "CColor.h"

CColor::CColor(Uint8 r, Uint8 g, Uint8 b, Uint8 a) : b(b), g(g), r(r), a(a)
{
}
