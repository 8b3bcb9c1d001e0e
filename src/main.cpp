// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "CInput.h"
#include "CScreen.h"
#include "Newton.h"

int main(int argc, char* argv[])
{
    // The program has no options.
    (void)argc;
    (void)argv;

    screen.Open(windowTitle, pictureWidth, pictureHeight);
    screen.CreateBuffer();
    screen.Clear(CColor(0, 0, 0, 255));

    CComplex roots[6];
    FillRoots(roots);
    static CColor colors[7];
    FillColors(colors);

    // Show the picture growing a row at a time, and look for a close
    // request after each row.
    for (int y = 0; y < pictureHeight; y++) {
        for (int x = 0; x < pictureWidth; x++)
            screen.SetPixel(x, y, PixelColor(StartPoint(x, y), roots, colors));
        screen.Update();
        // What was just shown covers any earlier exposure.
        input.TakeExposure();
        input.Poll();
        if (input.QuitRequested())
            break;
    }

    // Wait for the close request, and show the finished picture again
    // whenever the window system has lost it.
    while (!input.QuitRequested()) {
        input.Poll();
        if (input.TakeExposure())
            screen.Update();
        input.Delay(16);
    }

    screen.Close();
    return 0;
}
