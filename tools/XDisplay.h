// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Xlib's own names stay out of this header: its macros (None, Bool) clash
// with other headers.
// NOLINTNEXTLINE(bugprone-reserved-identifier,modernize-use-using): Xlib's own declaration
typedef struct _XDisplay Display;
using Window = unsigned long;

// A connection to the X server named by DISPLAY, and what a user does with
// a window there: find it by title, look at it, close it.
class XDisplay {
public:
    Display* display = nullptr;

    XDisplay();
    // The X server of that name.
    explicit XDisplay(const std::string& name);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // The mapped window whose title is exactly this, or 0.
    Window Find(const std::string& title);
    // The whole screen, as a window.
    Window Root();
    void Size(Window window, int& width, int& height);
    // The window's content as 0xRRGGBB words, row by row, from row top,
    // that many rows (all below it unless given); empty when the window
    // has gone or has no such rows.
    std::vector<uint32_t> Capture(Window window, int top = 0, int rows = -1);
    // Another client's window laid over this one, as when a user drags a
    // window across it; Uncover takes it away again.
    Window Cover(Window window);
    void Uncover(Window cover);
    // What a window manager does to a window that is minimised, and then
    // restored.
    void Unmap(Window window);
    void Map(Window window);
    // What a window manager's close button sends.
    void RequestClose(Window window);
    // What xkill does: the server closes the connection of the client that
    // made the window.
    void KillClient(Window window);
    // Another client destroys the window, as an X server does to the
    // windows of a compositor that has ended (Xwayland's).
    void Destroy(Window window);
};
