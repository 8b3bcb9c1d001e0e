// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include "CColor.h"
#include "CComplex.h"
#include "Window.h"

#include <algorithm>
#include <cmath>

// Newton's method on f(z) = z^6 + z^3 - 1, one pixel at a time. Everything
// here is inline: it is the per-pixel path and must compile to one loop.

// Complex products do not associate in floating point; these groupings
// are part of the picture.
inline CComplex Polynomial(CComplex z)
{
    CComplex z2 = z * z;
    CComplex z3 = z2 * z;
    CComplex one(1.0, 0.0);
    CComplex z6 = z3 * z3;
    CComplex s6 = z6 + z3;
    return s6 - one;
}

inline CComplex Derivative(CComplex z)
{
    CComplex q = (z * z) * 3.0;
    CComplex p = (((z * z) * z) * z) * z;
    CComplex p6 = p * 6.0;
    return p6 + q;
}

// Column 640, row 360 is the origin, 240 pixels to one unit, imaginary
// parts growing downwards. The column difference is exact; the product is
// rounded once.
inline CComplex StartPoint(int x, int y)
{
    const int originX = 640;
    const int originY = 360;
    const double scale = 1.0 / 240.0;
    CComplex z;
    z.re = (x - originX) * scale;
    z.im = (y - originY) * scale;
    return z;
}

// The six roots of f, in the order of their colours.
void FillRoots(CComplex roots[6]);

// One colour per root, and last the colour of a point that reaches none.
void FillColors(CColor colors[7]);

// A root's colour after the given number of steps, 1 to 1000: each of
// r, g and b scaled by 1 - ln(steps) / 8 and truncated; alpha unchanged.
inline CColor Shade(CColor color, int steps)
{
    // Computed in double, kept in float.
    const float factor = std::max(static_cast<float>(1.0 - std::log(steps) * 0.125), 0.0F);
    color.r = static_cast<Uint8>(static_cast<float>(color.r) * factor);
    color.g = static_cast<Uint8>(static_cast<float>(color.g) * factor);
    color.b = static_cast<Uint8>(static_cast<float>(color.b) * factor);
    return color;
}

// The colour of the root that Newton's method reaches from z, or colors[6]
// when no root is within reach after the last step. A NaN point (from a
// zero derivative) fails every test and so ends there too.
inline CColor PixelColor(CComplex z, const CComplex roots[6], const CColor colors[7])
{
    const int maxSteps = 1000;
    const double tolerance2 = 1e-6;
    for (int n = 0; n < maxSteps; n++) {
        z = z - Polynomial(z) / Derivative(z);
        for (int k = 0; k < 6; k++) {
            if ((z - roots[k]).Norm2() < tolerance2)
                return Shade(colors[k], n + 1);
        }
    }
    return colors[6];
}
