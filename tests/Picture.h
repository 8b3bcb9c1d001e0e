#pragma once

#include "CColor.h"

#include <vector>

// The finished picture, row 0 first, computed with the program's own
// per-pixel code. Computed once per test process.
const std::vector<CColor>& Picture();

const int pictureWidth = 1280;
const int pictureHeight = 720;
