/* SPDX-FileCopyrightText: 2026 The Newton fractal developers
   SPDX-License-Identifier: Zlib */

#include "../../SDL_internal.h"

/* Added for the Newton fractal's page (not part of SDL).

   In the browser the window's surface reaches the screen only when the
   browser paints, at most once per display frame, and only the last frame
   presented before a paint can be seen. A program that shows a whole
   texture each time (update, copy, present) makes the software renderer
   convert the whole texture into the window's surface at every present,
   most of them never seen. Here such a copy only names the pixels it would
   copy; the copy is made once, when the window is painted, straight into
   the opaque pixels the canvas takes, or as soon as anything else needs the
   window's surface: another drawing, a read of its pixels, a change of the
   texture. The program's calls, and what each present shows, stay as they
   are.

   The texture's pixels are kept until then: when the program replaces the
   whole texture before the paint, the surface's pixel buffer is exchanged
   with a spare one of the same size, so the frame presented stays as it was
   and the new pixels go to the other buffer, with no copy. */

#if SDL_VIDEO_RENDER_SW && SDL_VIDEO_DRIVER_EMSCRIPTEN

#include "../SDL_sysrender.h"
#include "SDL_render_sw_deferred.h"

typedef struct {
    SDL_DeferredFrame frame;
    SDL_Renderer *renderer;
    /* The pixels the window shows, not yet copied into its surface, or
       NULL. */
    SDL_Surface *pending;
    /* The texture whose own surface is pending, or NULL when the pending
       pixels are the spare buffer's. */
    SDL_Texture *texture;
    /* The spare buffer, made the first time a pending texture changes. */
    SDL_Surface *spare;

    /* The software renderer's own functions. */
    void (*WindowEvent)(SDL_Renderer *renderer, const SDL_WindowEvent *event);
    int (*UpdateTexture)(SDL_Renderer *renderer, SDL_Texture *texture, const SDL_Rect *rect, const void *pixels,
                         int pitch);
    int (*LockTexture)(SDL_Renderer *renderer, SDL_Texture *texture, const SDL_Rect *rect, void **pixels, int *pitch);
    int (*RunCommandQueue)(SDL_Renderer *renderer, SDL_RenderCommand *cmd, void *vertices, size_t vertsize);
    int (*RenderReadPixels)(SDL_Renderer *renderer, const SDL_Rect *rect, Uint32 format, void *pixels, int pitch);
    void (*DestroyTexture)(SDL_Renderer *renderer, SDL_Texture *texture);
    void (*DestroyRenderer)(SDL_Renderer *renderer);
} SW_Deferral;

/* The deferral is the renderer data's first member. */
static SW_Deferral *Deferral(SDL_Renderer *renderer)
{
    return *(SW_Deferral **)renderer->driverdata;
}

static SDL_bool IsWhole(const SDL_Rect *rect, int w, int h)
{
    return rect->x == 0 && rect->y == 0 && rect->w == w && rect->h == h;
}

/* The one conversion: the texture's ARGB8888 (B, G, R, A in memory) into
   the window's XBGR8888 (R, G, B, unused), its unused byte 0xFF, as the
   canvas's opaque RGBA. The same red, green and blue as SDL's blit. Gives
   the rows that changed, from *first, *rows of them (none: 0). */
static void CopyOpaque(const SDL_Surface *src, SDL_Surface *dst, int *first, int *rows)
{
    const Uint8 *from = (const Uint8 *)src->pixels;
    Uint8 *to = (Uint8 *)dst->pixels;
    int x, y, last = -1;

    *first = -1;
    for (y = 0; y < src->h; y++) {
        const Uint32 *s = (const Uint32 *)(from + (size_t)y * src->pitch);
        Uint32 *d = (Uint32 *)(to + (size_t)y * dst->pitch);
        Uint32 changed = 0;
        for (x = 0; x < src->w; x++) {
            const Uint32 p = s[x];
            const Uint32 rgba = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
            changed |= d[x] ^ rgba;
            d[x] = rgba;
        }
        if (changed) {
            if (*first < 0) {
                *first = y;
            }
            last = y;
        }
    }
    *rows = *first < 0 ? 0 : last - *first + 1;
    if (*first < 0) {
        *first = 0;
    }
}

static SDL_bool Finish(SDL_DeferredFrame *frame, SDL_Surface *surface, int *first, int *rows)
{
    SW_Deferral *deferral = (SW_Deferral *)frame;
    SDL_Surface *pending = deferral->pending;

    if (!pending) {
        return SDL_FALSE;
    }
    deferral->pending = NULL;
    deferral->texture = NULL;
    if (!surface || surface->w != pending->w || surface->h != pending->h) {
        return SDL_FALSE;
    }
    CopyOpaque(pending, surface, first, rows);
    return SDL_TRUE;
}

/* The copy made now: something other than the paint needs the window's
   surface as the last present left it. */
static void FinishNow(SW_Deferral *deferral)
{
    int first, rows;

    if (deferral->pending) {
        Finish(&deferral->frame, SDL_GetWindowSurface(deferral->renderer->window), &first, &rows);
    }
}

static SDL_bool DrawsOnTarget(const SDL_RenderCommand *cmd)
{
    switch (cmd->command) {
    case SDL_RENDERCMD_CLEAR:
    case SDL_RENDERCMD_DRAW_POINTS:
    case SDL_RENDERCMD_DRAW_LINES:
    case SDL_RENDERCMD_FILL_RECTS:
    case SDL_RENDERCMD_COPY:
    case SDL_RENDERCMD_COPY_EX:
    case SDL_RENDERCMD_GEOMETRY:
        return SDL_TRUE;
    default:
        return SDL_FALSE;
    }
}

/* A copy that makes every pixel of the window surface the texture's, as
   the software renderer would: the whole texture onto the whole surface at
   its size, with no blending, no colour or alpha modulation and nothing
   clipped, from a texture in the format that CopyOpaque takes which cannot
   be a render target. */
static SDL_bool CopiesWhole(const SDL_RenderCommand *cmd, const void *vertices, const SDL_Rect *viewport,
                            const SDL_Rect *cliprect, const SDL_Surface *surface)
{
    const SDL_Rect *verts;
    const SDL_Texture *texture;
    SDL_Rect dst;

    if (cmd->command != SDL_RENDERCMD_COPY) {
        return SDL_FALSE;
    }
    texture = cmd->data.draw.texture;
    if (texture->format != SDL_PIXELFORMAT_ARGB8888 || texture->access == SDL_TEXTUREACCESS_TARGET ||
        surface->format->format != SDL_PIXELFORMAT_XBGR8888 || cmd->data.draw.blend != SDL_BLENDMODE_NONE ||
        (cmd->data.draw.r & cmd->data.draw.g & cmd->data.draw.b & cmd->data.draw.a) != 0xFF) {
        return SDL_FALSE;
    }
    if (!viewport || !IsWhole(viewport, surface->w, surface->h) ||
        (cliprect && !IsWhole(cliprect, surface->w, surface->h))) {
        return SDL_FALSE;
    }
    verts = (const SDL_Rect *)((const Uint8 *)vertices + cmd->data.draw.first);
    dst = verts[1];
    dst.x += viewport->x;
    dst.y += viewport->y;
    return IsWhole(&verts[0], texture->w, texture->h) && IsWhole(&dst, surface->w, surface->h) &&
        texture->w == surface->w && texture->h == surface->h;
}

static int SW_DeferredRunCommandQueue(SDL_Renderer *renderer, SDL_RenderCommand *cmd, void *vertices, size_t vertsize)
{
    SW_Deferral *deferral = Deferral(renderer);
    SDL_Surface *surface;
    SDL_RenderCommand *it, *last = NULL;
    const SDL_Rect *viewport = NULL, *cliprect = NULL;
    SDL_bool whole = SDL_FALSE, others = SDL_FALSE;
    int result;

    /* Drawing on a texture leaves the window's surface as it is. */
    if (renderer->target || !renderer->window) {
        return deferral->RunCommandQueue(renderer, cmd, vertices, vertsize);
    }
    surface = SDL_GetWindowSurface(renderer->window);
    if (!surface) {
        return deferral->RunCommandQueue(renderer, cmd, vertices, vertsize);
    }

    /* Is the last drawing a whole copy? Whatever was drawn before it is
       covered, but it is drawn all the same, on the surface as presented
       last. */
    for (it = cmd; it; it = it->next) {
        if (it->command == SDL_RENDERCMD_SETVIEWPORT) {
            viewport = &it->data.viewport.rect;
        } else if (it->command == SDL_RENDERCMD_SETCLIPRECT) {
            cliprect = it->data.cliprect.enabled ? &it->data.cliprect.rect : NULL;
        } else if (DrawsOnTarget(it)) {
            others = others || last != NULL;
            last = it;
            whole = CopiesWhole(it, vertices, viewport, cliprect, surface);
        }
    }
    if (!last) {
        return deferral->RunCommandQueue(renderer, cmd, vertices, vertsize);
    }
    if (!whole) {
        FinishNow(deferral);
        return deferral->RunCommandQueue(renderer, cmd, vertices, vertsize);
    }
    if (others) {
        FinishNow(deferral);
    }
    last->command = SDL_RENDERCMD_NO_OP;
    result = deferral->RunCommandQueue(renderer, cmd, vertices, vertsize);
    last->command = SDL_RENDERCMD_COPY;
    deferral->texture = last->data.draw.texture;
    deferral->pending = (SDL_Surface *)deferral->texture->driverdata;
    SDL_SetWindowData(renderer->window, SDL_DEFERRED_FRAME, &deferral->frame);
    return result;
}

/* Keeps the pending texture's pixels in the spare buffer, before the
   whole texture is replaced: the two surfaces exchange their buffers. */
static SDL_bool Keep(SW_Deferral *deferral)
{
    SDL_Surface *surface = deferral->pending, *spare = deferral->spare;
    void *pixels;

    if (spare &&
        (spare->w != surface->w || spare->h != surface->h || spare->pitch != surface->pitch ||
         spare->format->format != surface->format->format)) {
        SDL_FreeSurface(spare);
        spare = deferral->spare = NULL;
    }
    if (!spare) {
        spare = deferral->spare = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                                 surface->format->format);
        if (!spare) {
            return SDL_FALSE;
        }
    }
    /* Buffers made alike are freed alike. */
    if (spare->pitch != surface->pitch ||
        (spare->flags & (SDL_PREALLOC | SDL_SIMD_ALIGNED | SDL_RLEACCEL)) !=
            (surface->flags & (SDL_PREALLOC | SDL_SIMD_ALIGNED | SDL_RLEACCEL)) ||
        SDL_MUSTLOCK(surface)) {
        return SDL_FALSE;
    }
    pixels = surface->pixels;
    surface->pixels = spare->pixels;
    spare->pixels = pixels;
    deferral->pending = spare;
    deferral->texture = NULL;
    return SDL_TRUE;
}

static int SW_DeferredUpdateTexture(SDL_Renderer *renderer, SDL_Texture *texture, const SDL_Rect *rect,
                                    const void *pixels, int pitch)
{
    SW_Deferral *deferral = Deferral(renderer);

    SDL_Surface *surface = (SDL_Surface *)texture->driverdata;
    const SDL_bool whole = IsWhole(rect, texture->w, texture->h);

    if (deferral->texture == texture && !(whole && Keep(deferral))) {
        FinishNow(deferral);
    }
    /* The whole texture in one copy where its rows are laid out alike:
       in the browser each copy of a row would be a call out to
       JavaScript. */
    if (whole && pitch == surface->pitch && !SDL_MUSTLOCK(surface)) {
        SDL_memcpy(surface->pixels, pixels,
                   (size_t)(surface->h - 1) * pitch + (size_t)surface->w * surface->format->BytesPerPixel);
        return 0;
    }
    return deferral->UpdateTexture(renderer, texture, rect, pixels, pitch);
}

static int SW_DeferredLockTexture(SDL_Renderer *renderer, SDL_Texture *texture, const SDL_Rect *rect, void **pixels,
                                  int *pitch)
{
    SW_Deferral *deferral = Deferral(renderer);

    if (deferral->texture == texture) {
        FinishNow(deferral);
    }
    return deferral->LockTexture(renderer, texture, rect, pixels, pitch);
}

static void SW_DeferredDestroyTexture(SDL_Renderer *renderer, SDL_Texture *texture)
{
    SW_Deferral *deferral = Deferral(renderer);

    if (deferral->texture == texture) {
        FinishNow(deferral);
    }
    deferral->DestroyTexture(renderer, texture);
}

static int SW_DeferredRenderReadPixels(SDL_Renderer *renderer, const SDL_Rect *rect, Uint32 format, void *pixels,
                                       int pitch)
{
    SW_Deferral *deferral = Deferral(renderer);

    if (!renderer->target) {
        FinishNow(deferral);
    }
    return deferral->RenderReadPixels(renderer, rect, format, pixels, pitch);
}

static void SW_DeferredWindowEvent(SDL_Renderer *renderer, const SDL_WindowEvent *event)
{
    SW_Deferral *deferral = Deferral(renderer);

    /* The window's surface is made anew, its pixels undefined. */
    if (event->event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        deferral->pending = NULL;
        deferral->texture = NULL;
    }
    deferral->WindowEvent(renderer, event);
}

static void SW_DeferredDestroyRenderer(SDL_Renderer *renderer)
{
    SW_Deferral *deferral = Deferral(renderer);

    if (renderer->window) {
        FinishNow(deferral);
        if (SDL_GetWindowData(renderer->window, SDL_DEFERRED_FRAME) == &deferral->frame) {
            SDL_SetWindowData(renderer->window, SDL_DEFERRED_FRAME, NULL);
        }
    }
    SDL_FreeSurface(deferral->spare);
    deferral->DestroyRenderer(renderer);
    SDL_free(deferral);
}

void *SW_DeferCopies(SDL_Renderer *renderer)
{
    SW_Deferral *deferral;
    const char *driver = SDL_GetCurrentVideoDriver();

    /* Only the browser's video driver paints later, asking Finish. */
    if (!driver || SDL_strcmp(driver, "emscripten") != 0) {
        return NULL;
    }
    deferral = (SW_Deferral *)SDL_calloc(1, sizeof(*deferral));
    if (!deferral) {
        return NULL;
    }
    deferral->frame.Finish = Finish;
    deferral->renderer = renderer;
    deferral->WindowEvent = renderer->WindowEvent;
    deferral->UpdateTexture = renderer->UpdateTexture;
    deferral->LockTexture = renderer->LockTexture;
    deferral->RunCommandQueue = renderer->RunCommandQueue;
    deferral->RenderReadPixels = renderer->RenderReadPixels;
    deferral->DestroyTexture = renderer->DestroyTexture;
    deferral->DestroyRenderer = renderer->DestroyRenderer;
    renderer->WindowEvent = SW_DeferredWindowEvent;
    renderer->UpdateTexture = SW_DeferredUpdateTexture;
    renderer->LockTexture = SW_DeferredLockTexture;
    renderer->RunCommandQueue = SW_DeferredRunCommandQueue;
    renderer->RenderReadPixels = SW_DeferredRenderReadPixels;
    renderer->DestroyTexture = SW_DeferredDestroyTexture;
    renderer->DestroyRenderer = SW_DeferredDestroyRenderer;
    return deferral;
}

#else

#include "SDL_render_sw_deferred.h"

void *SW_DeferCopies(SDL_Renderer *renderer)
{
    (void)renderer;
    return NULL;
}

#endif /* SDL_VIDEO_RENDER_SW && SDL_VIDEO_DRIVER_EMSCRIPTEN */
