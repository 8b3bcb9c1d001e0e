// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include <SDL.h>

// Remembers whether a quit request has been taken from the event queue, and
// whether the window has been exposed and so needs its picture shown again.
class CInput {
public:
    bool quit = false;
    bool exposed = false;

    void Poll();
    [[nodiscard]] bool QuitRequested() const { return quit; }
    // Whether an exposure was taken since the last call; clears it.
    bool TakeExposure();
    void Delay(Uint32 ms);
};

extern CInput input;
