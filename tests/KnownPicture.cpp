// SPDX-FileCopyrightText: 2026 The Newton fractal developers
// SPDX-License-Identifier: MIT

#include "KnownPicture.h"

#include "BuildPaths.h"
#include "Sha256.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

size_t Bytes(const std::vector<CColor>& pixels)
{
    return pixels.size() * sizeof(CColor);
}

} // namespace

const std::vector<CColor>& KnownPicture()
{
    static const std::vector<CColor> picture = [] {
        std::vector<CColor> kept(picturePixels);
        std::ifstream in(keptPicturePath, std::ios::binary);
        if (in.read(reinterpret_cast<char*>(kept.data()), std::streamsize(Bytes(kept))) &&
            Sha256Hex(kept.data(), Bytes(kept)) == PICTURE_SHA256)
            return kept;
        const std::vector<CColor>& computed = Picture();
        if (Sha256Hex(computed.data(), Bytes(computed)) == PICTURE_SHA256) {
            // Written aside and renamed: a test process that reads at the
            // same time sees the whole file or none.
            std::string aside = std::string(keptPicturePath) + "." + std::to_string(getpid());
            std::ofstream(aside, std::ios::binary)
                .write(reinterpret_cast<const char*>(computed.data()),
                       std::streamsize(Bytes(computed)));
            std::rename(aside.c_str(), keptPicturePath);
        }
        return computed;
    }();
    return picture;
}
