// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

// When the tests of a lost display take it from the program, on X and on
// Wayland alike: while it draws, its server killed outright, and while it
// waits for a close request, its server asked to end.

#include <csignal>

// The recorder's line for a frame shown: one a row while the picture grows.
inline const char* const present = "RenderPresent renderer";

struct DisplayLoss {
    const char* when;
    // The display goes once the program's trace has count lines that are
    // this one.
    const char* line;
    int count;
    // What ends the display's server.
    int signal;
};

inline const DisplayLoss displayLosses[] = {
    {"while drawing", present, 10, SIGKILL},
    {"while idle", "Delay 16", 1, SIGTERM},
};
