// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

// SDL off-screen: its dummy video driver and, since that has no
// accelerated renderer, the software one. For a child's environment, or
// this process's SDL with UseOffScreen.
const std::vector<std::pair<std::string, std::string>> offScreen = {
    {SDL_HINT_VIDEODRIVER, "dummy"}, {SDL_HINT_RENDER_DRIVER, "software"}};

inline void UseOffScreen()
{
    for (const auto& [name, value] : offScreen)
        SDL_SetHint(name.c_str(), value.c_str());
}
