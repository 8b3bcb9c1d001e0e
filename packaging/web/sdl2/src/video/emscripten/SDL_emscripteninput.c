/* SPDX-FileCopyrightText: 2026 The Newton fractal developers
   SPDX-License-Identifier: Zlib */

#include "../../SDL_internal.h"

/* Added for the Newton fractal's page (not part of SDL). */

#if SDL_VIDEO_DRIVER_EMSCRIPTEN

#include "SDL_emscripteninput.h"
#include "SDL_hints.h"

#include <emscripten/html5.h>

void Emscripten_LeaveInputToPage(SDL_WindowData *data)
{
    /* Where SDL listens for keys: the whole window unless a hint names an
       element (Emscripten_RegisterEventHandlers). */
    const char *keys = SDL_GetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT);

    if (!keys) {
        keys = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    }
    emscripten_set_keydown_callback(keys, NULL, 0, NULL);
    emscripten_set_keyup_callback(keys, NULL, 0, NULL);
    emscripten_set_keypress_callback(keys, NULL, 0, NULL);

    emscripten_set_mousedown_callback(data->canvas_id, NULL, 0, NULL);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, NULL, 0, NULL);
    emscripten_set_wheel_callback(data->canvas_id, NULL, 0, NULL);
    emscripten_set_touchstart_callback(data->canvas_id, NULL, 0, NULL);
    emscripten_set_touchend_callback(data->canvas_id, NULL, 0, NULL);
    emscripten_set_touchmove_callback(data->canvas_id, NULL, 0, NULL);
    emscripten_set_touchcancel_callback(data->canvas_id, NULL, 0, NULL);
}

#endif /* SDL_VIDEO_DRIVER_EMSCRIPTEN */
