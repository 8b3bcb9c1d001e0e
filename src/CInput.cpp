#include "CInput.h"

#include "CSDL.h"

CInput input;

void CInput::Poll()
{
    // One event per call, whatever it is; a quit behind it waits for the next call.
    SDL_Event event;
    if (sdl.PollEvent(&event) != 0 && event.type == SDL_QUIT)
        quit = true;
}

void CInput::Delay(Uint32 ms)
{
    sdl.Delay(ms);
}
