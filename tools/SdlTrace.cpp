// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

// Preloaded into the real program: writes one line for every SDL call the
// program makes to the file named by NEWTON_TRACE, then passes the call on to
// the real library. To play a user at known moments, "present:N" (after the
// N-th present; "present:last" after the one that shows the last row) or
// "delay:N" (after the N-th delay):
// - NEWTON_TRACE_QUIT names the moment of the close request, with
//   NEWTON_TRACE_EVENTS_BEFORE_QUIT other events queued in front of it;
// - NEWTON_TRACE_EXPOSE lists, separated by spaces, the moments at which
//   the window is exposed;
// - NEWTON_TRACE_STOP lists the moments at which the program stops itself
//   (SIGSTOP) until the test, having looked at its window then, lets it go
//   on (SIGCONT).
// The queue is emptied first each time, so what the program takes from it is
// exactly that.
#include "BufferHash.h"
#include "Newton.h"

#include <SDL.h>

#include <charconv>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

// The log, or null without NEWTON_TRACE: then the recorder only plays the
// user, and a run can be timed without the cost of hashing every frame.
FILE* Log()
{
    static FILE* log = [] {
        const char* path = std::getenv("NEWTON_TRACE");
        FILE* f = path ? std::fopen(path, "w") : nullptr;
        // Line by line, so that a test can follow a run as it goes.
        if (f)
            std::setvbuf(f, nullptr, _IOLBF, 0);
        return f;
    }();
    return log;
}

void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* format, ...) // NOLINT(cert-dcl50-cpp): printf's, checked as printf's are
{
    if (Log() == nullptr)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(Log(), format, args);
    va_end(args);
}

template <class F> F* Real(const char* name)
{
    return reinterpret_cast<F*>(dlsym(RTLD_NEXT, name));
}

SDL_Window* theWindow;
SDL_Renderer* theRenderer;
SDL_Texture* theTexture;

const char* Name(const void* p)
{
    if (p == nullptr)
        return "null";
    if (p == theWindow)
        return "window";
    if (p == theRenderer)
        return "renderer";
    if (p == theTexture)
        return "texture";
    return "other";
}

void QueueQuit()
{
    const char* others = std::getenv("NEWTON_TRACE_EVENTS_BEFORE_QUIT");
    // from_chars, not strtol: glibc 2.38 and later give strtol a C23 symbol
    // of their own, which would keep the recorder, built on Debian 13, out of
    // Debian 12's installed program, where the test command preloads it too.
    int n = 0; // and so when it is no number
    if (others != nullptr)
        std::from_chars(others, others + std::strlen(others), n);
    SDL_Event event;
    SDL_zero(event);
    for (int i = 0; i < n; i++) {
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    }
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void QueueExposure()
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    event.window.windowID = SDL_GetWindowID(theWindow);
    SDL_PushEvent(&event);
}

// Whether the space-separated list in the variable holds the moment. (Not
// commas: qemu-user, which passes the variable on, splits at those.)
bool Listed(const char* variable, const std::string& moment)
{
    const char* list = std::getenv(variable);
    if (list == nullptr)
        return false;
    std::string padded = " " + std::string(list) + " ";
    return padded.find(" " + moment + " ") != std::string::npos;
}

// Plays what the user does at this moment.
void At(const std::string& moment)
{
    bool expose = Listed("NEWTON_TRACE_EXPOSE", moment);
    bool quit = Listed("NEWTON_TRACE_QUIT", moment);
    if (expose || quit)
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (expose)
        QueueExposure();
    if (quit)
        QueueQuit();
    if (Listed("NEWTON_TRACE_STOP", moment))
        std::raise(SIGSTOP);
}

int presents;
int delays;

} // namespace

extern "C" {

int SDL_Init(Uint32 flags)
{
    Record("Init %u\n", flags);
    return Real<int(Uint32)>("SDL_Init")(flags);
}

void SDL_Quit(void)
{
    Record("Quit\n");
    Real<void()>("SDL_Quit")();
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    Record("CreateWindow \"%s\" %d %d %d %d %u\n", title, x, y, w, h, flags);
    theWindow = Real<SDL_Window*(const char*, int, int, int, int, Uint32)>("SDL_CreateWindow")(
        title, x, y, w, h, flags);
    return theWindow;
}

void SDL_DestroyWindow(SDL_Window* window)
{
    Record("DestroyWindow %s\n", Name(window));
    Real<void(SDL_Window*)>("SDL_DestroyWindow")(window);
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags)
{
    Record("CreateRenderer %s %d %u\n", Name(window), index, flags);
    theRenderer = Real<SDL_Renderer*(SDL_Window*, int, Uint32)>("SDL_CreateRenderer")(window, index,
                                                                                      flags);
    return theRenderer;
}

void SDL_DestroyRenderer(SDL_Renderer* renderer)
{
    Record("DestroyRenderer %s\n", Name(renderer));
    Real<void(SDL_Renderer*)>("SDL_DestroyRenderer")(renderer);
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    Record("SetRenderDrawColor %s %d %d %d %d\n", Name(renderer), r, g, b, a);
    return Real<int(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8)>("SDL_SetRenderDrawColor")(
        renderer, r, g, b, a);
}

int SDL_RenderClear(SDL_Renderer* renderer)
{
    Record("RenderClear %s\n", Name(renderer));
    return Real<int(SDL_Renderer*)>("SDL_RenderClear")(renderer);
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h)
{
    Record("CreateTexture %s %u %d %d %d\n", Name(renderer), format, access, w, h);
    theTexture = Real<SDL_Texture*(SDL_Renderer*, Uint32, int, int, int)>("SDL_CreateTexture")(
        renderer, format, access, w, h);
    return theTexture;
}

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    if (Log()) {
        int h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, nullptr, &h);
        Record("UpdateTexture %s %s %d %016llx\n", Name(texture), Name(rect), pitch,
               static_cast<unsigned long long>(BufferHash(pixels, size_t(pitch) * h)));
    }
    return Real<int(SDL_Texture*, const SDL_Rect*, const void*, int)>("SDL_UpdateTexture")(
        texture, rect, pixels, pitch);
}

void SDL_DestroyTexture(SDL_Texture* texture)
{
    Record("DestroyTexture %s\n", Name(texture));
    Real<void(SDL_Texture*)>("SDL_DestroyTexture")(texture);
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                   const SDL_Rect* dst)
{
    Record("RenderCopy %s %s %s %s\n", Name(renderer), Name(texture), Name(src), Name(dst));
    return Real<int(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>(
        "SDL_RenderCopy")(renderer, texture, src, dst);
}

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    Record("RenderPresent %s\n", Name(renderer));
    Real<void(SDL_Renderer*)>("SDL_RenderPresent")(renderer);
    At("present:" + std::to_string(++presents));
    if (presents == pictureHeight)
        At("present:last");
}

int SDL_PollEvent(SDL_Event* event)
{
    // Not its result: how many window events the driver queues is its own affair.
    Record("PollEvent\n");
    return Real<int(SDL_Event*)>("SDL_PollEvent")(event);
}

void SDL_Delay(Uint32 ms)
{
    Record("Delay %u\n", ms);
    Real<void(Uint32)>("SDL_Delay")(ms);
    At("delay:" + std::to_string(++delays));
}

} // extern "C"
