// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Picture.h"

#include <vector>

// The finished picture whose SHA-256 every platform's tests check, for the
// tests that compare the program's frames with it. Under emulation a whole
// picture takes many seconds, so it is computed once per build folder and
// kept there: a kept copy is taken only when its SHA-256 is the known one,
// else it is computed again. The test of the arithmetic itself (the whole
// picture's digest) always computes it with Picture().
const std::vector<CColor>& KnownPicture();
