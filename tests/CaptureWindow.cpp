// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// Waits until the window with the given title shows the finished picture,
// then writes what the X server holds for it as a binary PPM file; with
// --close it then asks the window to close, as its close button would.
#include "Picture.h"
#include "XDisplay.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

int main(int argc, char* argv[])
{
    const bool close = argc == 4 && std::string(argv[3]) == "--close";
    if (argc != 3 && !close) {
        std::fprintf(stderr, "usage: capture-window TITLE OUT.ppm [--close]\n");
        return 2;
    }
    XDisplay x;
    if (x.display == nullptr) {
        std::fprintf(stderr, "capture-window: no X server\n");
        return 1;
    }
    const std::vector<uint32_t> want = PictureRgb();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    std::vector<uint32_t> got;
    Window window = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        window = x.Find(argv[1]);
        if (window != 0 && (got = x.Capture(window)) == want)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (got != want) {
        std::fprintf(stderr, "capture-window: the window never showed the finished picture\n");
        return 1;
    }

    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", pictureWidth, pictureHeight);
    for (uint32_t p : got) {
        unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, out);
    }
    if (std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    if (close)
        x.RequestClose(window);
    return 0;
}
