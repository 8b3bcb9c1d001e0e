// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A fast 64-bit hash of a pixel buffer, cheap enough to take of every frame
// the program uploads: the buffer's 8-byte words, then any bytes after
// them, as the digits of a number in an odd base, modulo 2^64. A change to
// one digit always changes it, and the hash of two buffers one after the
// other follows from theirs (BufferHashJoin): frames that share their rows
// are hashed without reading each one whole.
constexpr uint64_t bufferHashBase = 0x9e3779b97f4a7c15U;

inline uint64_t BufferHash(const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = 0;
    for (size_t i = 0; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = h * bufferHashBase + word;
    }
    for (size_t i = size / 8 * 8; i < size; i++)
        h = h * bufferHashBase + p[i];
    return h;
}

// The hash of a buffer of front's bytes followed by back's, back being
// backSize bytes long and front a whole number of 8-byte words.
inline uint64_t BufferHashJoin(uint64_t front, uint64_t back, size_t backSize)
{
    uint64_t shift = 1;
    uint64_t power = bufferHashBase;
    for (size_t digits = backSize / 8 + backSize % 8; digits != 0; digits >>= 1) {
        if (digits & 1)
            shift *= power;
        power *= power;
    }
    return front * shift + back;
}
