// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>

// SHA-256 of a byte range, as lower-case hex.
std::string Sha256Hex(const void* data, size_t size);
