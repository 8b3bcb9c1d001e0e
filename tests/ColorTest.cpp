// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "CColor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

struct Bytes {
    unsigned char b[4];
};

Bytes Stored(CColor c)
{
    Bytes bytes;
    std::memcpy(bytes.b, &c, 4);
    return bytes;
}

TEST(ColorTest, StoredBlueGreenRedAlpha)
{
    static_assert(sizeof(CColor) == 4, "one pixel is four bytes");
    Bytes red = Stored(CColor(255, 0, 0, 255));
    EXPECT_EQ(red.b[0], 0x00);
    EXPECT_EQ(red.b[1], 0x00);
    EXPECT_EQ(red.b[2], 0xFF);
    EXPECT_EQ(red.b[3], 0xFF);

    // The constructor takes r, g, b, a; memory holds b, g, r, a, which a
    // little-endian word reads as 0xAARRGGBB, on any machine.
    Bytes c = Stored(CColor(0x11, 0x22, 0x33, 0x44));
    uint32_t word = c.b[0] | c.b[1] << 8 | c.b[2] << 16 | uint32_t(c.b[3]) << 24;
    EXPECT_EQ(word, 0x44112233U);
}

TEST(ColorTest, DefaultsToOpaqueBlack)
{
    Bytes black = Stored(CColor());
    EXPECT_EQ(black.b[0], 0);
    EXPECT_EQ(black.b[1], 0);
    EXPECT_EQ(black.b[2], 0);
    EXPECT_EQ(black.b[3], 255);

    CColor partial(1, 2, 3);
    EXPECT_EQ(partial.a, 255);

    std::unique_ptr<CColor[]> array(new CColor[3]);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(array[i].r, 0);
        EXPECT_EQ(array[i].a, 255);
    }
}

} // namespace
