// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "CComplex.h"

#include <cmath>

double CComplex::Abs() const
{
    // Not hypot: the plain root of the sum, like Norm2.
    return std::sqrt(re * re + im * im);
}

float CComplex::Arg() const
{
    return static_cast<float>(std::atan2(im, re));
}

CComplex Sin(CComplex z)
{
    return CComplex(std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im));
}

CComplex Cos(CComplex z)
{
    return CComplex(std::cos(z.re) * std::cosh(z.im), -(std::sin(z.re) * std::sinh(z.im)));
}
