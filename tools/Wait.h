// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include "WaitPolicy.h"

#include <chrono>
#include <functional>
#include <thread>

using Clock = std::chrono::steady_clock;

inline long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Asks done() every pollMs until it says yes or timeoutMs have passed;
// whether it said yes. A costly question (a whole screen searched) is
// asked less often, so that it leaves the program the processor.
inline bool WaitUntil(const std::function<bool()>& done, long long timeoutMs = waitTimeoutMs,
                      int pollMs = 10)
{
    const Clock::time_point start = Clock::now();
    while (!done()) {
        if (MsSince(start) >= timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return true;
}
