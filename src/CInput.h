#pragma once

#include <SDL.h>

// Remembers whether a quit request has been taken from the event queue.
class CInput {
public:
    bool quit = false;

    void Poll();
    bool QuitRequested() const { return quit; }
    void Delay(Uint32 ms);
};

extern CInput input;
