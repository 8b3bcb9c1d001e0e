#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Newton fractal developers
# SPDX-License-Identifier: MIT
#
# Builds the program for the browser with Debian's Emscripten: SDL2 from
# Debian's sources (once, into build-deps/), then the page in
# build-wasm32-emscripten/web/ (index.html, newton-fractal.js,
# newton-fractal.wasm, the manifest and icons, the service worker,
# THIRD-PARTY-NOTICES.txt), and a zip of that folder beside it, the same
# bytes for the same commit.
#
# With --no-tests, only the program: what a release needs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/sdl.sh
source scripts/lib/zip.sh

tests=ON
[ "${1:-}" != --no-tests ] || tests=OFF

bash scripts/setup.sh web
# Debian's emcc runs its JavaScript tools with node, which must find
# Debian's node modules (acorn) even where the machine's node is not
# Debian's.
export NODE_PATH=/usr/share/nodejs
release_epoch
triplet=wasm32-emscripten

# The page's canvas gets SDL's frame once per animation frame, not after
# every row.
SDL_PATCHES=(packaging/web/sdl2-frame-per-paint.patch)
# SDL2's configure checks, each a whole Emscripten link, take over ten
# minutes: their answers are kept. Only what the program uses: video,
# events, the renderers and timers.
build_sdl_kept "$triplet" "emscripten $(dpkg-query -W -f='${Version}' emscripten)" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_FILESYSTEM=OFF \
  -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_THREADS=OFF -DSDL_ATOMIC=OFF -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF
dir=build-$triplet
# The notices first: the build's service worker keeps every file of web/.
mkdir -p "$dir/web"
bash scripts/notices.sh web "$SDL_SOURCE" "$dir/web/THIRD-PARTY-NOTICES.txt"
cross_build "$triplet" -DNEWTON_TESTS="$tests"
zip_folder "$dir" "newton-fractal-$(project_version)-web" "$dir"/web/*
