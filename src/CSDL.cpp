// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "CSDL.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __linux__
#include <SDL_syswm.h>
#include <csignal>
#include <dlfcn.h>
#include <poll.h>
#endif

// The window systems whose loss the program tells apart itself, where
// SDL was built with their drivers (not the off-screen-only SDL of s390x).
#if defined(__linux__) && defined(SDL_VIDEO_DRIVER_X11)
#define NEWTON_WATCH_X11 1
#endif
#if defined(__linux__) && defined(SDL_VIDEO_DRIVER_WAYLAND)
#define NEWTON_WATCH_WAYLAND 1
#endif

CSDL sdl;

namespace {

// The drivers that show nothing: SDL 2 falls back to its off-screen one
// where no display answers.
bool ShowsNothing(const char* driver)
{
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

#if defined(NEWTON_WATCH_X11) || defined(NEWTON_WATCH_WAYLAND)
bool IsDriver(const char* driver, const char* name)
{
    return driver != nullptr && std::strcmp(driver, name) == 0;
}

// A library that SDL's driver has loaded, or null: the program reaches the
// window system's own calls through it rather than linking them itself.
void* Loaded(const char* library)
{
    return dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
}
#endif

#ifdef NEWTON_WATCH_X11

// Xlib's function of that name, from the library SDL's driver loaded, or
// null.
template <typename Function> Function* XFunction(const char* name)
{
    void* x11 = Loaded("libX11.so.6");
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's result
    return x11 != nullptr ? reinterpret_cast<Function*>(dlsym(x11, name)) : nullptr;
}

// Fails, naming what was lost of which X display ("the window on"), and
// why; Xlib's
// handlers, below, call it, since they must not return.
[[noreturn]] void LostX(Display* display, const char* lost, const char* why)
{
    auto* displayString = XFunction<char*(Display*)>("XDisplayString");
    char text[384];
    std::snprintf(text, sizeof text, "lost %s the X display %s: %s", lost,
                  displayString != nullptr ? displayString(display) : "", why);
    sdl.SetError(text);
    sdl.Fail("CSDL::WatchDisplay");
}

// Xlib calls this when the connection to the X server breaks: the server
// has ended, or closed the connection (as xkill makes it). Xlib's own
// handler would print its words on standard error and exit.
int BrokenX(Display* display)
{
    LostX(display, "the connection to", "the server has ended or closed it");
}

// Xlib calls this when the X server refuses a request: at the program's
// window, only once the window is gone, destroyed by the server as it
// ends under a compositor that has gone (Xwayland) or by another client.
// Xlib's own handler would print its words on standard error and exit.
int RefusedX(Display* display, XErrorEvent* event)
{
    char error[128] = "";
    if (auto* errorText = XFunction<int(Display*, int, char*, int)>("XGetErrorText"))
        errorText(display, event->error_code, error, sizeof error);
    char why[192];
    std::snprintf(why, sizeof why, "the server refused request %d: %s", event->request_code, error);
    LostX(display, "the window on", why);
}
#endif

#ifdef NEWTON_WATCH_WAYLAND

// The window's connection to its compositor as CheckDisplay reads it, kept
// from WatchDisplay to Quit: libwayland-client held loaded while its call
// is kept, and the connection's socket. No display where there is none.
struct {
    void* client = nullptr;
    wl_display* display = nullptr;
    int (*getError)(wl_display*) = nullptr;
    int fd = -1;
} wayland;

// Found once, as CheckDisplay runs before every poll.
void WatchWayland(SDL_Window* window)
{
    if (!IsDriver(sdl.GetCurrentVideoDriver(), "wayland"))
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    sdl.GetWindowWMInfo(window, &info);
    if (info.subsystem != SDL_SYSWM_WAYLAND)
        return;
    void* client = Loaded("libwayland-client.so.0");
    if (client == nullptr)
        return;
    wayland.client = client;
    wayland.display = info.info.wl.display;
    // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's results
    wayland.getError = reinterpret_cast<int (*)(wl_display*)>(
        dlsym(client, "wl_display_get_error"));
    auto getFd = reinterpret_cast<int (*)(wl_display*)>(dlsym(client, "wl_display_get_fd"));
    // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
    wayland.fd = getFd != nullptr ? getFd(wayland.display) : -1;
}
#endif

} // namespace

void CSDL::Fail(const char* where)
{
    // Ends the run where it stands: nothing is released, SDL is not shut
    // down. exit() still flushes standard output.
    std::printf("Error in %s : %s\n", where, SDL_GetError());
    std::exit(1);
}

void CSDL::Init(Uint32 flags)
{
    if (SDL_Init(flags) != 0)
        Fail("CSDL::Init");
    // Where no display answers, SDL would draw where nobody sees it. A
    // driver that shows nothing is meant only when SDL_VIDEODRIVER names
    // drivers: SDL then tries those alone.
    const char* driver = GetCurrentVideoDriver();
    const char* named = GetHint(SDL_HINT_VIDEODRIVER);
    if (driver != nullptr && ShowsNothing(driver) && (named == nullptr || *named == '\0')) {
        SetError("no display answers: none that DISPLAY or WAYLAND_DISPLAY names can be reached");
        Fail("CSDL::Init");
    }
}

void CSDL::Quit()
{
    SDL_Quit();
#ifdef NEWTON_WATCH_WAYLAND
    // The connection has gone with SDL.
    if (wayland.client != nullptr)
        dlclose(wayland.client);
    wayland = {};
#endif
}

SDL_Window* CSDL::CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    SDL_Window* window = SDL_CreateWindow(title, x, y, w, h, flags);
    if (window == nullptr)
        Fail("CSDL::CreateWindow");
    return window;
}

void CSDL::DestroyWindow(SDL_Window* window)
{
    SDL_DestroyWindow(window);
}

SDL_Renderer* CSDL::CreateRenderer(SDL_Window* window, int index, Uint32 flags)
{
    SDL_Renderer* renderer = SDL_CreateRenderer(window, index, flags);
    if (renderer == nullptr)
        Fail("CSDL::CreateRenderer");
    return renderer;
}

void CSDL::DestroyRenderer(SDL_Renderer* renderer)
{
    SDL_DestroyRenderer(renderer);
}

void CSDL::SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    if (SDL_SetRenderDrawColor(renderer, r, g, b, a) != 0)
        Fail("CSDL::SetRenderDrawColor");
}

void CSDL::RenderClear(SDL_Renderer* renderer)
{
    if (SDL_RenderClear(renderer) != 0)
        Fail("CSDL::RenderClear");
}

void CSDL::RenderPresent(SDL_Renderer* renderer)
{
    SDL_RenderPresent(renderer);
}

SDL_Texture* CSDL::CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h)
{
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, access, w, h);
    if (texture == nullptr)
        Fail("CSDL::CreateTexture");
    return texture;
}

void CSDL::UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    if (SDL_UpdateTexture(texture, rect, pixels, pitch) != 0)
        Fail("CSDL::UpdateTexture");
}

void CSDL::DestroyTexture(SDL_Texture* texture)
{
    SDL_DestroyTexture(texture);
}

void CSDL::RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                      const SDL_Rect* dstrect)
{
    if (SDL_RenderCopy(renderer, texture, srcrect, dstrect) != 0)
        Fail("CSDL::RenderCopy");
}

int CSDL::PollEvent(SDL_Event* event)
{
    return SDL_PollEvent(event);
}

void CSDL::Delay(Uint32 ms)
{
    SDL_Delay(ms);
}

const char* CSDL::GetCurrentVideoDriver()
{
    return SDL_GetCurrentVideoDriver();
}

const char* CSDL::GetHint(const char* name)
{
    return SDL_GetHint(name);
}

void CSDL::SetError(const char* text)
{
    SDL_SetError("%s", text);
}

#ifdef __linux__
void CSDL::GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info)
{
    if (SDL_GetWindowWMInfo(window, info) != SDL_TRUE)
        Fail("CSDL::GetWindowWMInfo");
}
#endif

// The watch for the window system SDL's driver reaches; elsewhere SDL's
// own drivers report what they lose.
void CSDL::WatchDisplay([[maybe_unused]] SDL_Window* window)
{
#ifdef NEWTON_WATCH_WAYLAND
    WatchWayland(window);
#endif
#ifdef NEWTON_WATCH_X11
    if (!IsDriver(GetCurrentVideoDriver(), "x11"))
        return;
    auto* setHandler = XFunction<XIOErrorHandler(XIOErrorHandler)>("XSetIOErrorHandler");
    auto* setErrorHandler = XFunction<XErrorHandler(XErrorHandler)>("XSetErrorHandler");
    // SDL's X11 driver sets no handlers of its own to be chained (it sets
    // one only around a call, and puts the one before back): those
    // replaced are Xlib's, which would end the process too. The library
    // stays loaded while the handlers are set.
    if (setHandler != nullptr)
        setHandler(BrokenX);
    if (setErrorHandler != nullptr)
        setErrorHandler(RefusedX);
    // A write to a connection that the server has closed would end the
    // process by SIGPIPE, without a word, before Xlib sees the loss; with
    // the signal ignored the write fails, and Xlib calls BrokenX.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

#ifdef NEWTON_WATCH_WAYLAND
void CSDL::CheckDisplay()
{
    // SDL 2's Wayland driver sends a quit when the compositor has gone, the
    // same as for a close request; then the window's display holds an
    // error. Where libdecor draws the title bar with GTK, GTK's own
    // connection to the compositor ends the process first, in its words,
    // as soon as SDL lets it take its events; so a connection that the
    // compositor has closed is looked for before SDL takes events too.
    if (wayland.display == nullptr)
        return;
    const int error = wayland.getError != nullptr ? wayland.getError(wayland.display) : 0;
    // No events asked for: poll reports only a hang-up or an error, and
    // takes nothing from the connection.
    pollfd connection = {wayland.fd, 0, 0};
    const bool closed = error == 0 && connection.fd >= 0 && poll(&connection, 1, 0) == 1 &&
        (connection.revents & (POLLHUP | POLLERR)) != 0;
    if (error == 0 && !closed)
        return;
    // The name as libwayland-client finds it.
    const char* name = std::getenv("WAYLAND_DISPLAY");
    char text[256];
    std::snprintf(text, sizeof text, "lost the connection to the Wayland display %s: %s",
                  name != nullptr && *name != '\0' ? name : "wayland-0",
                  closed ? "the compositor has closed it" : std::strerror(error));
    SetError(text);
    Fail("CSDL::CheckDisplay");
}
#else
void CSDL::CheckDisplay()
{
}
#endif
