// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// Waits until the program's window shows the finished picture, then writes
// what the X server holds for it as a binary PPM file; with --close it then
// asks the window to close, as its close button would.
#include "Picture.h"
#include "Wait.h"
#include "XDisplay.h"

#include <cstdio>
#include <string>

int main(int argc, char* argv[])
{
    const bool close = argc == 3 && std::string(argv[2]) == "--close";
    if (argc != 2 && !close) {
        std::fprintf(stderr, "usage: capture-window OUT.ppm [--close]\n");
        return 2;
    }
    const char* path = argv[1];
    XDisplay x;
    if (x.display == nullptr) {
        std::fprintf(stderr, "capture-window: no X server\n");
        return 1;
    }
    const std::vector<uint32_t> want = PictureRgb();
    const std::vector<uint32_t> lastRow(want.end() - pictureWidth, want.end());

    std::vector<uint32_t> got;
    Window window = 0;
    // The picture is drawn from the top: until its last row shows, the
    // rest is not read, which under an emulator is minutes of drawing.
    if (!WaitUntil(
            [&] {
                return (window = x.Find(windowTitle)) != 0 &&
                    x.Capture(window, pictureHeight - 1, 1) == lastRow &&
                    (got = x.Capture(window)) == want;
            },
            waitTimeoutMs, 50)) {
        std::fprintf(stderr, "capture-window: the window never showed the finished picture\n");
        return 1;
    }

    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::perror(path);
        return 1;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", pictureWidth, pictureHeight);
    for (uint32_t p : got) {
        unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, out);
    }
    // A failed write is remembered by the stream; fclose reports only its own.
    const bool failed = std::ferror(out) != 0;
    if (std::fclose(out) != 0 || failed) {
        std::perror(path);
        return 1;
    }
    if (close)
        x.RequestClose(window);
    return 0;
}
