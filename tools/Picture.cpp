// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "Picture.h"

#include "Newton.h"

// Computes the picture on the first call and keeps it for later ones; the packed words are built
// anew from that copy each time.
const std::vector<CColor>& Picture()
{
    static const std::vector<CColor> picture = [] {
        CComplex roots[6];
        FillRoots(roots);
        CColor colors[7];
        FillColors(colors);
        std::vector<CColor> pixels(picturePixels);
        for (int y = 0; y < pictureHeight; y++)
            for (int x = 0; x < pictureWidth; x++)
                pixels[x + y * pictureWidth] = PixelColor(StartPoint(x, y), roots, colors);
        return pixels;
    }();
    return picture;
}

std::vector<uint32_t> PictureRgb()
{
    std::vector<uint32_t> rgb;
    // Red goes to bits 16 and up, green to 8 and up: 1, 2, 3 becomes 0x010203.
    for (const CColor& c : Picture())
        rgb.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
    return rgb;
}
