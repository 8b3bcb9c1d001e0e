// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "Newton.h"

void FillRoots(CComplex roots[6])
{
    // With w = z^3, f is w^2 + w - 1: roots 0 and 1 are the real cube roots
    // of (-1 - sqrt 5) / 2 and (-1 + sqrt 5) / 2, the others those two turned
    // by -120 and +120 degrees.
    roots[0] = CComplex(-1.17398499670533, 0.0);
    roots[1] = CComplex(0.851799642079243, 0.0);
    roots[2] = CComplex(0.586992498352664, 1.016700830808605);
    roots[3] = CComplex(0.586992498352664, -1.016700830808605);
    roots[4] = CComplex(-0.425899821039621, -0.737680128975117);
    roots[5] = CComplex(-0.425899821039621, 0.737680128975117);
}

void FillColors(CColor colors[7])
{
    colors[0] = CColor(255, 0, 0, 255);
    colors[1] = CColor(0, 255, 255, 255);
    colors[2] = CColor(0, 0, 255, 255);
    colors[3] = CColor(0, 255, 0, 255);
    colors[4] = CColor(255, 255, 0, 255);
    colors[5] = CColor(255, 0, 255, 255);
    colors[6] = CColor(0, 0, 0, 255);
}
