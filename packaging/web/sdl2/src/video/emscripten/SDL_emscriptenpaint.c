/* SPDX-FileCopyrightText: 2026 The Newton fractal developers
   SPDX-License-Identifier: Zlib */

#include "../../SDL_internal.h"

/* Added for the Newton fractal's page (not part of SDL). */

#if SDL_VIDEO_DRIVER_EMSCRIPTEN

#include "../../render/software/SDL_render_sw_deferred.h"
#include "SDL_emscriptenpaint.h"
#include "SDL_emscriptenvideo.h"

#include <emscripten/threading.h>

/* Every pixel opaque: the canvas takes the surface's fourth byte as alpha,
   which XBGR8888 leaves unused. */
static void MakeOpaque(SDL_Surface *surface)
{
    Uint8 *row = (Uint8 *)surface->pixels;
    int x, y;

    for (y = 0; y < surface->h; y++, row += surface->pitch) {
        Uint32 *pixel = (Uint32 *)row;
        for (x = 0; x < surface->w; x++) {
            pixel[x] |= 0xFF000000u;
        }
    }
}

/* The animation frame's paint, called from the browser's callback. */
static void Paint(SDL_Window *window)
{
    SDL_WindowData *data = (SDL_WindowData *)window->driverdata;
    SDL_Surface *surface = data ? data->surface : NULL;
    SDL_DeferredFrame *frame;
    int first, rows;

    if (!surface) {
        return;
    }
    /* The software renderer's last copy, made now, straight into the
       opaque bytes the canvas takes, and the rows it changed; else the
       surface as drawn, made opaque, all of it. */
    frame = (SDL_DeferredFrame *)SDL_GetWindowData(window, SDL_DEFERRED_FRAME);
    if (!frame || !frame->Finish(frame, surface, &first, &rows)) {
        first = 0;
        rows = surface->h;
        MakeOpaque(surface);
    }

    /* clang-format off */
    MAIN_THREAD_EM_ASM({
        var w = $0;
        var h = $1;
        var pixels = $2;
        var first = $3;
        var rows = $4;
        var length = w * h * 4;

        if (!Module['SDL2']) Module['SDL2'] = {};
        var SDL2 = Module['SDL2'];
        if (SDL2.ctxCanvas !== Module['canvas']) {
            SDL2.ctx = Module['createContext'](Module['canvas'], false, true);
            SDL2.ctxCanvas = Module['canvas'];
        }
        /* An ImageData on a view of the surface's own bytes: the canvas
           reads them with no copy of ours. Made again for another surface
           or context, or once the memory has grown (the view is then
           empty); where an engine will not take a view, the bytes go into
           an ImageData of its own. */
        var image = SDL2.image;
        if (!image || SDL2.imageCtx !== SDL2.ctx || SDL2.imagePixels !== pixels ||
            image.width !== w || image.height !== h || (SDL2.imageView && image.data.buffer !== HEAPU8.buffer)) {
            try {
                image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, length), w, h);
                SDL2.imageView = true;
            } catch (e) {
                image = SDL2.ctx.createImageData(w, h);
                SDL2.imageView = false;
            }
            SDL2.image = image;
            SDL2.imageCtx = SDL2.ctx;
            SDL2.imagePixels = pixels;
            first = 0;
            rows = h;
        }
        /* The canvas keeps what it was given before: only the rows that
           changed go to it, none when none did. */
        if (rows > 0) {
            if (!SDL2.imageView) {
                image.data.set(HEAPU8.subarray(pixels + first * w * 4, pixels + (first + rows) * w * 4), first * w * 4);
            }
            SDL2.ctx.putImageData(image, 0, 0, 0, first, w, rows);
        }
    }, surface->w, surface->h, surface->pixels, first, rows);
    /* clang-format on */
}

void Emscripten_RequestPaint(SDL_Window *window)
{
    /* clang-format off */
    MAIN_THREAD_EM_ASM({
        if (!Module['SDL2']) Module['SDL2'] = {};
        var SDL2 = Module['SDL2'];
        if (SDL2.paintRequest) {
            return;
        }
        var paint = $0;
        var sdlWindow = $1;
        SDL2.paintRequest = requestAnimationFrame(function () {
            SDL2.paintRequest = 0;
            wasmTable.get(paint)(sdlWindow);
        });
    }, (int)(uintptr_t)Paint, window);
    /* clang-format on */
}

void Emscripten_CancelPaint(void)
{
    /* clang-format off */
    MAIN_THREAD_EM_ASM({
        var SDL2 = Module['SDL2'];
        if (SDL2 && SDL2.paintRequest) {
            cancelAnimationFrame(SDL2.paintRequest);
            SDL2.paintRequest = 0;
        }
    });
    /* clang-format on */
}

#endif /* SDL_VIDEO_DRIVER_EMSCRIPTEN */
