// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace {

// A window that vanishes between two requests is not an error here.
int IgnoreErrors(Display* /*display*/, XErrorEvent* /*error*/)
{
    return 0;
}

// The window's title: its WM_NAME, or else its _NET_WM_NAME, which is all
// that some windows (weston's, for one) carry.
std::string Title(Display* display, Window window)
{
    XTextProperty property = {};
    std::string title;
    if (!XGetWMName(display, window, &property) &&
        !XGetTextProperty(display, window, &property, XInternAtom(display, "_NET_WM_NAME", False)))
        return title;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) == Success && count > 0)
        title = list[0];
    if (list)
        XFreeStringList(list);
    XFree(property.value);
    return title;
}

// NOLINTNEXTLINE(misc-no-recursion): a window tree is a few levels deep
Window FindBelow(Display* display, Window parent, const std::string& title)
{
    if (Title(display, parent) == title) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, parent, &attributes) &&
            attributes.map_state == IsViewable)
            return parent;
    }
    Window root, up, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; i++)
            found = FindBelow(display, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

} // namespace

XDisplay::XDisplay()
{
    display = XOpenDisplay(nullptr);
    XSetErrorHandler(IgnoreErrors);
}

XDisplay::XDisplay(const std::string& name)
{
    display = XOpenDisplay(name.c_str());
    XSetErrorHandler(IgnoreErrors);
}

XDisplay::~XDisplay()
{
    if (display)
        XCloseDisplay(display);
}

Window XDisplay::Find(const std::string& title)
{
    return FindBelow(display, Root(), title);
}

Window XDisplay::Root()
{
    return DefaultRootWindow(display);
}

void XDisplay::Size(Window window, int& width, int& height)
{
    XWindowAttributes attributes = {};
    XGetWindowAttributes(display, window, &attributes);
    width = attributes.width;
    height = attributes.height;
}

std::vector<uint32_t> XDisplay::Capture(Window window, int top, int rows)
{
    int width, height;
    Size(window, width, height);
    if (rows < 0)
        rows = height - top;
    std::vector<uint32_t> out;
    if (width <= 0 || top < 0 || rows <= 0 || top + rows > height)
        return out;
    XImage* image = XGetImage(display, window, 0, top, width, rows, AllPlanes, ZPixmap);
    if (image == nullptr)
        return out;
    out.resize(size_t(width) * rows);
    // Words in this machine's byte order are read as they are, a row at a
    // time: XGetPixel for each of a frame's million pixels is most of a
    // capture's time, and a wait captures many.
    const uint32_t one = 1;
    const int order = *reinterpret_cast<const unsigned char*>(&one) == 1 ? LSBFirst : MSBFirst;
    if (image->bits_per_pixel == 32 && image->byte_order == order) {
        for (int y = 0; y < rows; y++) {
            const char* from = image->data + size_t(y) * image->bytes_per_line;
            for (int x = 0; x < width; x++) {
                uint32_t pixel;
                std::memcpy(&pixel, from + size_t(x) * sizeof pixel, sizeof pixel);
                out[x + size_t(y) * width] = pixel & 0xFFFFFF;
            }
        }
    } else {
        for (int y = 0; y < rows; y++)
            for (int x = 0; x < width; x++)
                out[x + size_t(y) * width] = XGetPixel(image, x, y) & 0xFFFFFF;
    }
    XDestroyImage(image);
    return out;
}

Window XDisplay::Cover(Window window)
{
    int width, height, x = 0, y = 0;
    Size(window, width, height);
    Window child;
    Window root = Root();
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    // Override-redirect: placed exactly there, whatever manages windows.
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    Window cover = XCreateWindow(display, root, x, y, width, height, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    return cover;
}

void XDisplay::Uncover(Window cover)
{
    XDestroyWindow(display, cover);
    XSync(display, False);
}

void XDisplay::Unmap(Window window)
{
    XUnmapWindow(display, window);
    XSync(display, False);
}

void XDisplay::Map(Window window)
{
    XMapWindow(display, window);
    XSync(display, False);
}

void XDisplay::RequestClose(Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The protocol carries the atom in a long.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // Sent once this returns, as the other requests are made.
    XSync(display, False);
}

void XDisplay::KillClient(Window window)
{
    XKillClient(display, window);
    XSync(display, False);
}

void XDisplay::Destroy(Window window)
{
    XDestroyWindow(display, window);
    XSync(display, False);
}
