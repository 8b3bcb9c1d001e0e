/* SPDX-FileCopyrightText: 2026 The Newton fractal developers
   SPDX-License-Identifier: Zlib */

/* Added for the Newton fractal's page (not part of SDL): the window's
   framebuffer goes to the canvas when the browser paints, once per
   animation frame, not at every update. */

#ifndef SDL_emscriptenpaint_h_
#define SDL_emscriptenpaint_h_

#include "SDL_video.h"

/* Asks the browser to paint the window at its next animation frame; the
   updates before it ask nothing more. The paint shows the framebuffer as
   the last update left it. */
extern void Emscripten_RequestPaint(SDL_Window *window);

/* Forgets the paint asked for: the framebuffer is gone. */
extern void Emscripten_CancelPaint(void);

#endif /* SDL_emscriptenpaint_h_ */
