/* SPDX-FileCopyrightText: 2026 The Newton fractal developers
   SPDX-License-Identifier: Zlib */

/* Added for the Newton fractal's page (not part of SDL): the software
   renderer's copy of a whole texture onto the whole window, deferred until
   the browser paints the window. */

#ifndef SDL_render_sw_deferred_h_
#define SDL_render_sw_deferred_h_

#include "SDL_render.h"

/* Named by the window's data SDL_DEFERRED_FRAME while the window's
   software renderer defers its copies. */
#define SDL_DEFERRED_FRAME "SDL_render_sw.deferred_frame"

typedef struct SDL_DeferredFrame {
    /* Makes the window's surface what the last present showed, with every
       pixel opaque (its unused byte 0xFF), when a deferred copy is still
       to be made: SDL_TRUE then, and the rows that it changed are *rows
       from *first. SDL_FALSE when there is none, and the surface already
       holds the frame. */
    SDL_bool (*Finish)(struct SDL_DeferredFrame *frame, SDL_Surface *surface, int *first, int *rows);
} SDL_DeferredFrame;

/* For the software renderer of a window whose video driver paints it
   later: wraps the renderer's functions so that a copy of a whole texture
   onto the whole window only names the texture's pixels, and makes the copy
   when the window is painted or before anything else needs the window's
   surface. Gives the deferral's state (the renderer data's first member),
   or NULL where nothing is deferred. */
extern void *SW_DeferCopies(SDL_Renderer *renderer);

#endif /* SDL_render_sw_deferred_h_ */
