// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "CInput.h"

#include "CSDL.h"

CInput input;

void CInput::Poll()
{
    // A display that has gone is a failure, not a quit request: looked for
    // before SDL takes events (and others with it), and when SDL sends a
    // quit.
    sdl.CheckDisplay();
    // One event per call, whatever it is; a quit behind it waits for the next call.
    SDL_Event event;
    if (sdl.PollEvent(&event) == 0)
        return;
    if (event.type == SDL_QUIT) {
        sdl.CheckDisplay();
        quit = true;
    }
    // Without a compositor, a window that was covered or unmapped has lost
    // its content, and nothing but a fresh present brings it back.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
        exposed = true;
}

bool CInput::TakeExposure()
{
    bool was = exposed;
    exposed = false;
    return was;
}

void CInput::Delay(Uint32 ms)
{
    sdl.Delay(ms);
}
