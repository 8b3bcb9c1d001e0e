// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "Newton.h"
#include "Picture.h"
#include "Sha256.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Checks the Newton fractal from its parts up to the whole picture: roots, polynomial and
// derivative, the mapping from pixel to plane, shading, single pixels, and then the digest of all
// pixels. The tests of the parts help locate a fault that the digest can only signal. Bits serves
// where an expected double is written as its bit pattern.
uint64_t Bits(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

TEST(NewtonTest, RootsAreTheNearestDoubles)
{
    // Row k must stay root k: two real roots, then two conjugate pairs. The pixel test names its
    // colours by these indices.
    const uint64_t want[6][2] = {
        {0xBFF2C8A47DED8145, 0x0000000000000000}, {0x3FEB41F152AF3201, 0x0000000000000000},
        {0x3FE2C8A47DED813C, 0x3FF044681722394B}, {0x3FE2C8A47DED813C, 0xBFF044681722394B},
        {0xBFDB41F152AF31F8, 0xBFE79B135B9B6E19}, {0xBFDB41F152AF31F8, 0x3FE79B135B9B6E19},
    };
    CComplex roots[6];
    FillRoots(roots);
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(Bits(roots[k].re), want[k][0]) << "root " << k;
        EXPECT_EQ(Bits(roots[k].im), want[k][1]) << "root " << k;
        // And they are roots of f.
        EXPECT_LT(Polynomial(roots[k]).Norm2(), 1e-26) << "root " << k;
    }
}

TEST(NewtonTest, PolynomialAndDerivative)
{
    // The values fit f(z) = z^6 + z^3 - 1 and f'(z) = 6z^5 + 3z^2: at z = 2, 64 + 8 - 1 = 71 and
    // 192 + 12 = 204.
    struct {
        CComplex z, f, df;
    } cases[] = {
        {CComplex(0, 0), CComplex(-1, 0), CComplex(0, 0)},
        {CComplex(2, 0), CComplex(71, 0), CComplex(204, 0)},
        // z^2 = 2i, z^3 = -2 + 2i, z^5 = -4 - 4i, z^6 = -8i.
        {CComplex(1, 1), CComplex(-3, -6), CComplex(-24, -18)},
        {CComplex(0, 1), CComplex(-2, -1), CComplex(-3, 6)},
    };
    for (const auto& c : cases) {
        CComplex f = Polynomial(c.z);
        CComplex df = Derivative(c.z);
        EXPECT_EQ(f.re, c.f.re) << c.z.re << "+" << c.z.im << "i";
        EXPECT_EQ(f.im, c.f.im) << c.z.re << "+" << c.z.im << "i";
        EXPECT_EQ(df.re, c.df.re) << c.z.re << "+" << c.z.im << "i";
        EXPECT_EQ(df.im, c.df.im) << c.z.re << "+" << c.z.im << "i";
    }
}

TEST(NewtonTest, ViewOfThePlane)
{
    // Pixel (640, 360) is the origin and pixels are 1/240 apart, so this is 1/240 as a double.
    EXPECT_EQ(Bits(StartPoint(641, 360).re), 0x3F71111111111111U);
    EXPECT_EQ(StartPoint(640, 360).re, 0.0);
    EXPECT_EQ(StartPoint(640, 360).im, 0.0);
    // A product with the rounded 1/240, since dividing by 240 could differ in the last bit.
    EXPECT_EQ(StartPoint(0, 0).re, -640.0 * (1.0 / 240.0));
    // Imaginary parts grow downwards: row 0 is the most negative.
    EXPECT_EQ(StartPoint(0, 0).im, -1.5);
    EXPECT_EQ(StartPoint(1279, 719).re, 639.0 * (1.0 / 240.0));
    EXPECT_EQ(StartPoint(1279, 719).im, 359.0 * (1.0 / 240.0));
}

TEST(NewtonTest, ShadingByStepCount)
{
    // The components equal 255 * (1 - ln(steps) / 8) with the fraction dropped: 5 steps give
    // 203.7, so 203.
    const struct {
        int steps;
        Uint8 component;
    } cases[] = {{1, 255}, {2, 232},  {3, 219},   {5, 203},
                 {6, 197}, {10, 181}, {100, 108}, {1000, 34}};
    for (const auto& c : cases) {
        CColor shaded = Shade(CColor(255, 0, 255, 255), c.steps);
        EXPECT_EQ(shaded.r, c.component) << c.steps << " steps";
        EXPECT_EQ(shaded.g, 0) << c.steps << " steps";
        EXPECT_EQ(shaded.b, c.component) << c.steps << " steps";
        // Alpha is not shaded, so even a dark pixel stays opaque.
        EXPECT_EQ(shaded.a, 255) << c.steps << " steps";
    }
}

TEST(NewtonTest, PixelsWithKnownColours)
{
    CComplex roots[6];
    FillRoots(roots);
    CColor colors[7];
    FillColors(colors);
    // The one-step starts lie beside a root: x = 844 gives (844 - 640) / 240 = 0.85, and root 1 is
    // about 0.852.
    const struct {
        int x, y;
        Uint8 r, g, b;
        const char* why;
    } cases[] = {
        {640, 360, 0, 0, 0, "origin: the derivative is zero, no root is reached"},
        {844, 360, 0, 255, 255, "root 1 in one step"},
        {358, 360, 255, 0, 0, "root 0 in one step"},
        {781, 116, 0, 255, 0, "root 3 in one step, top half"},
        {781, 604, 0, 0, 255, "root 2 in one step, bottom half"},
        {538, 183, 255, 255, 0, "root 4 in one step"},
        {538, 537, 255, 0, 255, "root 5 in one step"},
        {1000, 360, 0, 203, 203, "root 1 in five steps"},
        {100, 360, 197, 0, 0, "root 0 in six steps"},
    };
    for (const auto& c : cases) {
        CColor got = PixelColor(StartPoint(c.x, c.y), roots, colors);
        EXPECT_EQ(got.r, c.r) << c.why;
        EXPECT_EQ(got.g, c.g) << c.why;
        EXPECT_EQ(got.b, c.b) << c.why;
        EXPECT_EQ(got.a, 255) << c.why;
    }
}

TEST(NewtonTest, WholePictureDigest)
{
    const std::vector<CColor>& picture = Picture();
    // ASSERT stops at the first bad pixel instead of reporting up to 921,600 of them.
    for (const CColor& c : picture)
        ASSERT_EQ(c.a, 255);
    // The hash covers raw memory, so channel order and row order count as well as colours.
    EXPECT_EQ(Sha256Hex(picture.data(), picture.size() * sizeof(CColor)), PICTURE_SHA256);
}

TEST(NewtonTest, Sha256KnownAnswers)
{
    // The digest check above is only as good as the hash.
    EXPECT_EQ(Sha256Hex("", 0), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc", 3),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes leave no room in a 64-byte block for padding and length, so a second block is
    // hashed.
    const char* two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ(Sha256Hex(two, std::strlen(two)),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

} // namespace
