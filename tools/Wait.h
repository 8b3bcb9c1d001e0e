// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <functional>
#include <thread>

// How long the tests and tools wait for the program, a window or a server:
// one policy. Long, since an emulated, sanitized or unoptimised build on a
// loaded machine draws many times slower than a native one; a wait that is
// met ends at once, and only a fault waits it out. s390x's package under
// qemu-user on a loaded machine takes over four minutes to its picture.
const int waitTimeoutMs = 600000;
// How soon something must follow what caused it (a window shown again
// after it was uncovered): the program looks at its events every 16 ms.
const int promptMs = 5000;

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
