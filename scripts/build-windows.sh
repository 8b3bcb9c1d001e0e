#!/usr/bin/env bash
# Cross-builds the Windows program with mingw-w64: SDL2 from Debian's
# sources (once, into build-deps/), then newton-fractal.exe, which carries
# its compiler's runtime, so that SDL2.dll is the only file beside it. Leaves
# both in build-x86_64-w64-mingw32/newton-fractal-windows/ and a zip of that
# folder beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

bash scripts/setup.sh windows
triplet=x86_64-w64-mingw32
build_sdl "$triplet" -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF
cross_build "$triplet" -DCMAKE_PREFIX_PATH="$SDL_PREFIX"
dir=build-$triplet

rm -rf "$dir/newton-fractal-windows" "$dir/newton-fractal-windows.zip"
mkdir "$dir/newton-fractal-windows"
cp "$dir/newton-fractal.exe" "$dir/SDL2.dll" "$dir/newton-fractal-windows/"
(cd "$dir" && zip -qr newton-fractal-windows.zip newton-fractal-windows)
echo "built $dir/newton-fractal-windows.zip"
