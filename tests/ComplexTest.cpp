// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "CComplex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// Pins down what complex arithmetic, magnitude, argument, sine and cosine return, including on
// overflow, zero divisors and NaN. Arithmetic runs through a table of Case rows whose parts Same
// compares bit by bit, while sine and cosine off the real axis get a small tolerance. The last
// test checks that changing one value leaves its copies alone.
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Bit-for-bit equality, where any NaN matches any NaN.
bool Same(double got, double want)
{
    if (std::isnan(want))
        return std::isnan(got);
    // Comparing bits tells 0.0 from -0.0, which == calls equal. NaN is handled first because its
    // bit patterns vary.
    uint64_t a = 0;
    uint64_t b = 0;
    std::memcpy(&a, &got, sizeof a);
    std::memcpy(&b, &want, sizeof b);
    return a == b;
}

// got is computed while the table is built; what names the row in a failure message.
struct Case {
    const char* what;
    CComplex got;
    double re;
    double im;
};

// 1 + 2^-30: its square carries a rounding error that a fused
// multiply-add would keep.
const double x30 = 1.0 + std::ldexp(1.0, -30);

TEST(ComplexTest, ArithmeticIsExact)
{
    // x30 squared is 1 + 2^-29 + 2^-60, and rounding drops the last term. The two squares then
    // cancel to exactly 0 in the real part, where a fused step would leave a trace of about 2^-60.
    const Case cases[] = {
        {"default", CComplex(), 0.0, 0.0},
        {"from parts", CComplex(1.0, 0.0), 1.0, 0.0},
        {"sum", CComplex(1, 2) + CComplex(3, 4), 4.0, 6.0},
        {"difference", CComplex(1, 2) - CComplex(3, 5), -2.0, -3.0},
        {"product", CComplex(1, 2) * CComplex(3, 4), -5.0, 10.0},
        {"product rounds each term once", CComplex(x30, x30) * CComplex(x30, x30), 0.0,
         2.0 + std::ldexp(1.0, -28)},
        {"quotient", CComplex(1, 2) / CComplex(3, 4), 11.0 / 25.0, 2.0 / 25.0},
        {"times a real", CComplex(2, 4) * 0.5, 1.0, 2.0},
        {"over a real", CComplex(2, 4) / 2.0, 1.0, 2.0},
        // 49 * (1 / 49) is not 1: a true division is.
        {"over a real divides", CComplex(49, 98) / 49.0, 1.0, 2.0},
        {"conjugate", CComplex(1, 2).Conj(), 1.0, -2.0},
        {"over zero", CComplex(1, 2) / CComplex(0, 0), nan, nan},
        {"zero over zero", CComplex(0, 0) / CComplex(0, 0), nan, nan},
        {"over the real zero", CComplex(1, 0) / 0.0, inf, nan},
        {"negative over the real zero", CComplex(-1, 2) / 0.0, -inf, inf},
        // An unscaled divisor overflows where a careful division would give 1.
        {"huge divisor is not scaled", CComplex(1e300, 1e300) / CComplex(1e300, 1e300), nan, nan},
        {"NaN spreads", CComplex(nan, 1) * CComplex(1, 1), nan, nan},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Same(c.got.re, c.re)) << c.what << ": re " << c.got.re << ", want " << c.re;
        EXPECT_TRUE(Same(c.got.im, c.im)) << c.what << ": im " << c.got.im << ", want " << c.im;
    }
}

TEST(ComplexTest, MagnitudeAndArgument)
{
    EXPECT_EQ(CComplex(3, 4).Norm2(), 25.0);
    EXPECT_EQ(CComplex(3, 4).Abs(), 5.0);
    // The plain root of the sum overflows where hypot would not.
    EXPECT_EQ(CComplex(1e200, 1e200).Abs(), inf);
    EXPECT_TRUE(std::isnan(CComplex(nan, 0).Norm2()));

    static_assert(std::is_same_v<decltype(CComplex().Arg()), float>, "Arg is a float");
    // Narrowed to float before comparing: the float nearest pi is not equal to the double.
    const auto pi = static_cast<float>(std::acos(-1.0));
    EXPECT_EQ(CComplex(-1, 0).Arg(), pi);
    EXPECT_EQ(CComplex(0, 1).Arg(), static_cast<float>(std::acos(-1.0) / 2));
    EXPECT_EQ(CComplex(0, -1).Arg(), -static_cast<float>(std::acos(-1.0) / 2));
}

TEST(ComplexTest, SineAndCosine)
{
    CComplex s = Sin(CComplex(1, 1));
    // sin(1 + i) is sin 1 cosh 1 + i cos 1 sinh 1. The tolerance allows a few last-place
    // differences between math libraries.
    EXPECT_NEAR(s.re, 1.2984575814159773, 1e-15);
    EXPECT_NEAR(s.im, 0.6349639147847361, 1e-15);
    CComplex c = Cos(CComplex(1, 1));
    EXPECT_NEAR(c.re, 0.8337300251311491, 1e-15);
    EXPECT_NEAR(c.im, -0.9888977057628651, 1e-15);
    // On the real axis they are the real functions.
    EXPECT_EQ(Sin(CComplex(0.5, 0)).re, std::sin(0.5));
    EXPECT_EQ(Cos(CComplex(0.5, 0)).re, std::cos(0.5));
}

TEST(ComplexTest, ValuesAreCopiedNotShared)
{
    CComplex a(1, 2);
    CComplex b(3, 4);
    // decltype does not evaluate the assignment, so a is still (1, 2) here.
    static_assert(std::is_void_v<decltype(a = b)>, "assignment does not chain");
    a = b;
    // Changed after the copy: a.re would read 9 if the two shared storage.
    b.re = 9;
    EXPECT_EQ(a.re, 3.0);
    EXPECT_EQ(a.im, 4.0);

    CComplex c(1, 2);
    CComplex d = c.Conj();
    EXPECT_EQ(c.im, 2.0);
    EXPECT_EQ(d.im, -2.0);
    CComplex e = c * c;
    EXPECT_EQ(c.re, 1.0);
    EXPECT_EQ(e.re, -3.0);
}

} // namespace
