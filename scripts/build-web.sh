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
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source scripts/lib/build.sh
source scripts/lib/sdl.sh
source scripts/lib/zip.sh

tests=ON
[ "${1:-}" != --no-tests ] || tests=OFF

bash scripts/setup.sh web
release_epoch
triplet=wasm32-emscripten

sdl_for "$triplet"
# Binaryen's optimiser, which the link runs, takes as many threads as the
# machine has processors, not the jobs that the build is given.
BINARYEN_CORES=$(job_count)
export BINARYEN_CORES
dir=build-$triplet
# The notices first: the build's service worker keeps every file of web/.
mkdir -p "$dir/web"
bash scripts/notices.sh web "$SDL_SOURCE" "$dir/web/THIRD-PARTY-NOTICES.txt"
cross_build "$triplet" -DNEWTON_TESTS="$tests"
zip_folder "$dir" "newton-fractal-$(project_version)-web" "$dir"/web/*
