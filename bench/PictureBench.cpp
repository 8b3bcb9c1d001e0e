// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// What the program costs: the picture's arithmetic through CComplex beside
// the same arithmetic written flat over doubles, and the cost of showing one
// finished row.
#include "CScreen.h"
#include "Newton.h"
#include "OffScreen.h"
#include "Picture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void PictureWithComplex(std::vector<CColor>& out)
{
    CComplex roots[6];
    FillRoots(roots);
    CColor colors[7];
    FillColors(colors);
    for (int y = 0; y < pictureHeight; y++)
        for (int x = 0; x < pictureWidth; x++)
            out[x + y * pictureWidth] = PixelColor(StartPoint(x, y), roots, colors);
}

// The same operations in the same order, each component spelled out; the
// shading of a converged pixel is shared.
void PictureFlat(std::vector<CColor>& out)
{
    CComplex roots[6];
    FillRoots(roots);
    CColor colors[7];
    FillColors(colors);
    const double scale = 1.0 / 240.0;
    for (int y = 0; y < pictureHeight; y++) {
        for (int x = 0; x < pictureWidth; x++) {
            double zr = (x - 640) * scale;
            double zi = (y - 360) * scale;
            CColor color = colors[6];
            for (int n = 0; n < 1000; n++) {
                double z2r = zr * zr - zi * zi, z2i = zi * zr + zr * zi;
                double z3r = z2r * zr - z2i * zi, z3i = z2i * zr + z2r * zi;
                double z6r = z3r * z3r - z3i * z3i, z6i = z3i * z3r + z3r * z3i;
                double fr = (z6r + z3r) - 1.0, fi = (z6i + z3i) - 0.0;
                double qr = (z2r * 3.0), qi = (z2i * 3.0);
                double z4r = z3r * zr - z3i * zi, z4i = z3i * zr + z3r * zi;
                double z5r = z4r * zr - z4i * zi, z5i = z4i * zr + z4r * zi;
                double dr = z5r * 6.0 + qr, di = z5i * 6.0 + qi;
                double d = dr * dr + di * di;
                double sr = (fr * dr + fi * di) / d, si = (fi * dr - fr * di) / d;
                zr = zr - sr;
                zi = zi - si;
                int k = 0;
                while (k < 6) {
                    double er = zr - roots[k].re, ei = zi - roots[k].im;
                    if (er * er + ei * ei < 1e-6)
                        break;
                    k++;
                }
                if (k < 6) {
                    color = Shade(colors[k], n + 1);
                    break;
                }
            }
            out[x + y * pictureWidth] = color;
        }
    }
}

void BM_PictureComplex(benchmark::State& state)
{
    std::vector<CColor> out(picturePixels);
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop
        PictureWithComplex(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PictureComplex)->Unit(benchmark::kMillisecond);

void BM_PictureFlat(benchmark::State& state)
{
    // Only a fair yardstick if it draws the same picture.
    std::vector<CColor> flat(picturePixels), complex(picturePixels);
    PictureFlat(flat);
    PictureWithComplex(complex);
    if (std::memcmp(flat.data(), complex.data(), flat.size() * sizeof(CColor)) != 0) {
        state.SkipWithError("the flat loop draws a different picture");
        return;
    }
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop
        PictureFlat(flat);
        benchmark::DoNotOptimize(flat.data());
    }
}
BENCHMARK(BM_PictureFlat)->Unit(benchmark::kMillisecond);

// A screen with its buffer on SDL's off-screen driver and software renderer.
void OpenOffScreen(CScreen& s)
{
    UseOffScreen();
    s.Open("bench", pictureWidth, pictureHeight);
    s.CreateBuffer();
    s.Clear(CColor());
}

// One finished row's Update: the whole buffer uploaded, copied and
// presented.
void BM_UpdateOneRow(benchmark::State& state)
{
    CScreen s;
    OpenOffScreen(s);
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop
        s.Update();
    s.Close();
}
BENCHMARK(BM_UpdateOneRow)->Unit(benchmark::kMillisecond);

// The program's drawing phase as it runs: every row computed into the
// screen's buffer, then the whole buffer shown, 720 times.
void BM_DrawAndShowRows(benchmark::State& state)
{
    CScreen s;
    OpenOffScreen(s);
    CComplex roots[6];
    FillRoots(roots);
    CColor colors[7];
    FillColors(colors);
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the library's loop
        for (int y = 0; y < pictureHeight; y++) {
            for (int x = 0; x < pictureWidth; x++)
                s.SetPixel(x, y, PixelColor(StartPoint(x, y), roots, colors));
            s.Update();
        }
    }
    s.Close();
}
BENCHMARK(BM_DrawAndShowRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
