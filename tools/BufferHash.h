// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A fast 64-bit hash of a pixel buffer (FNV-1a over 8-byte words), cheap
// enough to take of every frame the program uploads.
inline uint64_t BufferHash(const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = 0xcbf29ce484222325U;
    for (size_t i = 0; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 0x100000001b3U;
    }
    for (size_t i = size / 8 * 8; i < size; i++)
        h = (h ^ p[i]) * 0x100000001b3U;
    return h;
}
