// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cfloat>

// A compiler that evaluates double expressions in a wider precision (x87
// maths on 32-bit x86) would round differently and draw another picture.
static_assert(FLT_EVAL_METHOD == 0,
              "double arithmetic must be evaluated in double precision "
              "(on 32-bit x86, build with -msse2 -mfpmath=sse)");

// A complex number of two doubles. Every operation rounds each component
// once, in the order written here: the picture depends on it bit for bit.
// The arithmetic lives in this header so that the per-pixel loop inlines it.
class CComplex {
public:
    double re;
    double im;

    CComplex(double re = 0.0, double im = 0.0) : re(re), im(im) {}
    CComplex(const CComplex& other) = default;

    // Yields no value on purpose: assignments do not chain.
    void operator=(const CComplex& other) // NOLINT(misc-unconventional-assign-operator): as above
    {
        re = other.re;
        im = other.im;
    }

    [[nodiscard]] double Norm2() const { return re * re + im * im; }
    [[nodiscard]] double Abs() const;
    [[nodiscard]] float Arg() const;
    [[nodiscard]] CComplex Conj() const { return CComplex(re, -im); }

    CComplex operator+(CComplex b) const { return CComplex(re + b.re, im + b.im); }
    CComplex operator-(CComplex b) const { return CComplex(re - b.re, im - b.im); }
    CComplex operator*(double x) const { return CComplex(re * x, im * x); }
    CComplex operator*(CComplex b) const
    {
        return CComplex(re * b.re - im * b.im, im * b.re + re * b.im);
    }
    // Divides each part; multiplying by 1/x would round twice.
    CComplex operator/(double x) const { return CComplex(re / x, im / x); }
    // Multiplies by the conjugate and divides by |b|^2, unscaled: a zero
    // divisor gives NaN in both parts, which the renderer relies on.
    CComplex operator/(CComplex b) const
    {
        double n = b.re * b.re + b.im * b.im;
        return CComplex((re * b.re + im * b.im) / n, (im * b.re - re * b.im) / n);
    }
};

CComplex Sin(CComplex z);
CComplex Cos(CComplex z);
