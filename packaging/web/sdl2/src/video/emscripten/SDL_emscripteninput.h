/* SPDX-FileCopyrightText: 2026 The Newton fractal developers
   SPDX-License-Identifier: Zlib */

/* Added for the Newton fractal's page (not part of SDL): the page keeps its
   own keys, scrolling and touch. */

#ifndef SDL_emscripteninput_h_
#define SDL_emscripteninput_h_

#include "SDL_emscriptenvideo.h"

/* Takes back the handlers that SDL has just registered for the keyboard,
   the mouse's buttons, the wheel and touch: the program reads none of
   them, and SDL's handlers prevent the browser's own answer to each (Tab,
   the arrows, PageDown, Ctrl+F, scrolling with the wheel or a finger).
   What the program does read, the window's events and the close request,
   is left as SDL registered it. */
extern void Emscripten_LeaveInputToPage(SDL_WindowData *data);

#endif /* SDL_emscripteninput_h_ */
